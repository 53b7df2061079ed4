#include "cli/FindCommand.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleHost.h"
#include "display/ResultFile.h"
#include "match/RegExpSyntax.h"
#include "platform/Paths.h"
#include "search/SearchRun.h"

#include <unistd.h>

namespace {

constexpr int kExitHit = 0;
constexpr int kExitNoHit = 1;
constexpr int kExitRefused = 2;
constexpr int kExitInterrupted = 130;

int Refuse(std::FILE* err, const std::string& reason, bool bHint) {
    std::fprintf(err, "lorvane-find: %s\n", reason.c_str());
    if (bHint)
        std::fprintf(err, "Try 'lorvane-find --help' for more information.\n");
    return kExitRefused;
}

// The criteria dialog's checks on the Lorvane itself.
std::string CheckLorvane(const SFindOptions& o) {
    if (o.strLorvane.empty())
        return "You must specify a Lorvane!";
    if (o.bWildCards && (o.strLorvane == "?" || o.strLorvane == "*"))
        return "Wild Card can NOT be only character in Lorvane";
    if (o.bRegExp)
        return CheckRegExpSyntax(o.strLorvane);
    return {};
}

void ApplyOptions(const SFindOptions& o, CLorvaneDoc& doc, CConsoleHost& host) {
    doc.m_strFindString = o.strLorvane;
    doc.m_bMatchCase = o.bMatchCase;
    doc.m_bWholeWord = o.bWholeWord;
    doc.m_bWildCards = o.bWildCards;
    doc.m_bRegExp = o.bRegExp;
    doc.m_bUnixFile = o.bUnixFile;
    doc.m_bSelectFiles = !o.strDir.has_value();
    doc.m_arrSearchFiles = o.arrFiles;
    doc.m_bStarted = true;
    if (o.nExpandTab)
        doc.m_nExpandTab = *o.nExpandTab;
    if (o.strDir) {
        SStartDirChoice answer;
        answer.strStartDir = *o.strDir;
        answer.strFilter = o.strFilter.value_or("*.*");
        answer.bSubDirs = o.bSubDirs;
        host.SetStartDirAnswer(answer);
    }
}

bool WriteListing(const CLineStore& store, std::FILE* out) {
    std::string chunk;
    chunk.reserve(1 << 16);
    for (std::size_t i = 0; i < store.Count(); ++i) {
        chunk += store.Line(i);
        chunk += '\n';
        if (chunk.size() >= (1 << 16) - 4096 || i + 1 == store.Count()) {
            if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return std::fflush(out) == 0;
}

// A matched line is the only kind of listing line that starts with a digit.
bool ListedAMatch(const CLineStore& store) {
    for (std::size_t i = 0; i < store.Count(); ++i) {
        std::string_view line = store.Line(i);
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            return true;
    }
    return false;
}

} // namespace

int RunFindCommand(const std::vector<std::string>& args, const std::string& strCurrentDir,
                   std::FILE* out, std::FILE* err) {
    SParseResult parsed = ParseFindOptions(args, strCurrentDir);
    const SFindOptions& o = parsed.options;
    if (!parsed.strError.empty())
        return Refuse(err, parsed.strError, true);
    if (o.bHelp) {
        std::fputs(FindUsageText().c_str(), out);
        return kExitHit;
    }
    if (o.bVersion) {
        std::fprintf(out, "lorvane-find %s\n", LORVANE_VERSION);
        return kExitHit;
    }
    if (std::string reason = CheckLorvane(o); !reason.empty())
        return Refuse(err, reason, false);

    CLorvaneDoc doc;
    const std::string settings = o.strIniFile.value_or(DefaultSettingsFile());
    doc.OnNewDocument(settings, strCurrentDir);
    const bool bShowProgress = !o.bQuiet && ::isatty(::fileno(err)) == 1;
    CConsoleHost host(doc, settings, err, bShowProgress);
    ApplyOptions(o, doc, host);

    CSearchRun run(doc, host);
    run.RunSearch();
    host.ClearProgress();

    const CLineStore& store = *doc.m_pLines;
    if (o.strOutput) {
        std::string reason;
        if (!SaveResultFile(store, *o.strOutput, reason))
            return Refuse(err, "cannot write " + *o.strOutput + ": " + reason, false);
    } else if (!WriteListing(store, out)) {
        return Refuse(err, "cannot write the listing", false);
    }
    if (CConsoleHost::WasInterrupted())
        return kExitInterrupted;
    if (store.Count() > 0 && store.Line(store.Count() - 1) == kElementLimitLine)
        return kExitRefused;
    return ListedAMatch(store) ? kExitHit : kExitNoHit;
}

#include "cli/FindCommand.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/ConsoleSignals.h"
#include "cli/GrepFormat.h"
#include "cli/JsonFormat.h"
#include "cli/ListingStream.h"
#include "cli/TermColors.h"
#include "display/ResultFile.h"
#include "match/LorvaneCheck.h"
#include "platform/FileHandle.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "search/SearchRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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

// The search the options ask for, built once for the run.
SSearchCriteria CriteriaOf(const SFindOptions& o) {
    SSearchCriteria criteria;
    criteria.m_strFindString = o.strLorvane;
    criteria.m_bMatchCase = o.bMatchCase;
    criteria.m_bWholeWord = o.bWholeWord;
    criteria.m_bWildCards = o.bWildCards;
    criteria.m_bRegExp = o.bRegExp;
    criteria.m_bPcre = o.bPcre;
    criteria.m_bUnixFile = o.bUnixFile;
    criteria.m_bSelectFiles = !o.strDir.has_value();
    criteria.m_arrSearchFiles = o.arrFiles;
    if (o.strDir) {
        criteria.m_startDir.m_strStartDir = *o.strDir;
        criteria.m_startDir.m_strFilter = o.strFilter.value_or("*.*");
        criteria.m_startDir.m_bSubDirs = o.bSubDirs;
        criteria.m_startDir.m_strExclude = o.strExclude.value_or("");
        criteria.m_startDir.m_bGitIgnore = o.bGitIgnore;
        criteria.m_startDir.m_bHidden = o.bHidden;
    }
    return criteria;
}

// The preferences of the run, read from the settings file once. The recent
// Find Strings are never shown here, so they are not loaded.
void LoadPreferences(CLorvaneDoc& doc, const std::string& strSettingsFile,
                     const std::string& strCurrentDir, std::FILE* err) {
    const CProfileReader settings(strSettingsFile);
    if (settings.IsTooLarge())
        std::fprintf(
            err,
            "lorvane-find: note: the settings file %s is larger than 1 MiB; it is not read "
            "and default settings are used\n",
            strSettingsFile.c_str());
    doc.OnNewDocument(settings, strCurrentDir, false);
}

void NoteInPlace(std::FILE* err, const std::string& path, EInPlaceReason reason) {
    const char* why = nullptr;
    switch (reason) {
    case EInPlaceReason::None:
        return;
    case EInPlaceReason::HardLinks:
        why = "it has more than one hard link";
        break;
    case EInPlaceReason::FolderNotWritable:
        why = "its folder is not writable";
        break;
    case EInPlaceReason::ReplaceRefused:
        why = "its folder lets only the file's owner replace it";
        break;
    case EInPlaceReason::NameTooLong:
        why = "a temporary name beside it would be too long";
        break;
    }
    std::fprintf(err,
                 "lorvane-find: note: %s was rewritten in place (%s), so a failed write would "
                 "have lost its old content\n",
                 path.c_str(), why);
}

// The exit status when the end of writing decided it (`e` and, for a
// failure, `reason`), or -1.
int ExitOfWriting(EOutputWrite e, const std::string& reason, std::FILE* err) {
    switch (e) {
    case EOutputWrite::Written:
        return -1;
    case EOutputWrite::BrokenPipe:
        return kExitBrokenPipe;
    case EOutputWrite::Terminated:
        return 128 + CConsoleSignals::TerminatingSignal();
    case EOutputWrite::Failed:
        break;
    }
    return Refuse(err, "cannot write the output: " + reason, false);
}

// Writes the listing to the output file. Returns the exit status when
// writing decided it, or -1.
int SaveListing(const std::string& strOutput, const CLineStore& store, std::FILE* err) {
    CConsoleSignals::CWriting writing;
    SResultFileSave saved;
    const bool ok = SaveResultFile(store, strOutput, saved, CConsoleSignals::TerminateFlag());
    if (!ok && CConsoleSignals::TerminatingSignal() != 0)
        return 128 + CConsoleSignals::TerminatingSignal();
    if (!ok) {
        std::string reason = "cannot write " + strOutput + ": " + saved.strReason;
        if (saved.inPlace != EInPlaceReason::None)
            reason += " (it was being rewritten in place and is now incomplete)";
        return Refuse(err, reason, false);
    }
    NoteInPlace(err, strOutput, saved.inPlace);
    return -1;
}

// Whether the output is coloured: asked for, or on a terminal that takes
// colours when nobody said no (NO_COLOR set and not empty).
bool UsesColor(EColorWhen when, std::FILE* out) {
    if (when != EColorWhen::Auto)
        return when == EColorWhen::Always;
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor != nullptr && *noColor != '\0')
        return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0)
        return false;
    return ::isatty(::fileno(out)) == 1;
}

// Keeps what the run matches with, for colouring the listing's matches
// (which a regular file gets once the run has ended: the Find String is
// copied; the compiled pattern lives as long as the run).
class CMatchSetupKeeper : public IHitOutput {
  public:
    void BeginScan(const SMatchSetup& setup) override {
        m_strFind = setup.strFind;
        m_setup = setup;
        m_setup->strFind = m_strFind;
    }
    void Hit(const std::string&, const SHit&) override {}
    void EndFile(const std::string&, std::size_t) override {}
    void Failure(const std::string&, std::string_view) override {}
    const std::optional<SMatchSetup>& Setup() const { return m_setup; }

  private:
    std::string m_strFind;
    std::optional<SMatchSetup> m_setup;
};

// The exit status of a run whose listing was written: interrupted, refused
// (memory ran out, the Lorvane could not be compiled), or whether a matched
// line was listed.
int ExitStatusOf(const SRunSummary& summary) {
    // A Ctrl+C outside the file loop aborts nothing, yet the program was
    // interrupted all the same.
    if (summary.eEnd == ERunEnd::Aborted || CConsoleSignals::WasInterrupted())
        return kExitInterrupted;
    if (summary.eEnd == ERunEnd::OutOfMemory || summary.eEnd == ERunEnd::Refused)
        return kExitRefused;
    return summary.nMatchedLines > 0 ? kExitHit : kExitNoHit;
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
    if (std::string reason = CheckLorvane(o.strLorvane, o.bWildCards, o.bRegExp, o.bPcre);
        !reason.empty())
        return Refuse(err, reason, false);
    if (o.bRegExp && !o.bPcre && ByteSetMeetsNonAscii(o.strLorvane))
        std::fprintf(err, "lorvane-find: note: a set [...] or . in LORVANE matches one byte, not "
                          "one character, so next to non-ASCII text it meets only part of a "
                          "character; use -P for characters\n");

    CLorvaneDoc doc;
    const std::string settings = o.strIniFile.value_or(DefaultSettingsFile());
    LoadPreferences(doc, settings, strCurrentDir, err);
    const bool bShowProgress = !o.bQuiet && ::isatty(::fileno(err)) == 1;
    CConsoleHost host(err, bShowProgress);
    doc.m_criteria = CriteriaOf(o);
    doc.m_bStarted = true;
    if (o.nExpandTab)
        doc.m_prefs.m_nExpandTab = *o.nExpandTab;
    // Only the command line decides: a script's listing does not change with
    // the desktop's preference.
    doc.m_prefs.m_bListMisses = !o.bNoMisses;

    const bool bColor = !o.strOutput && UsesColor(o.eColor, out);
    const CTermColors colors(std::getenv("GREP_COLORS"));
    const SContextOptions context{o.nBefore.value_or(0), o.nAfter.value_or(0),
                                  o.nBefore.has_value() || o.nAfter.has_value()};

    // Without -o the listing goes to standard output as the run stores it;
    // another format is written as the run finds its hits.
    const CLineStore& store = doc.m_listing.Lines();
    std::optional<CListingStream> stream;
    std::optional<COutputStream> formatOut;
    std::unique_ptr<IHitOutput> pOutput;
    CJsonFormat* pJson = nullptr;
    if (o.eFormat != EOutputFormat::Listing) {
        formatOut.emplace(out);
        host.SetRunningOutput(&*formatOut);
        if (o.eFormat == EOutputFormat::Json) {
            auto json = std::make_unique<CJsonFormat>(*formatOut, context);
            pJson = json.get();
            pOutput = std::move(json);
        } else {
            pOutput =
                std::make_unique<CGrepFormat>(*formatOut, err, o.eFormat == EOutputFormat::VimGrep,
                                              context, bColor ? &colors : nullptr);
        }
    } else if (!o.strOutput) {
        stream.emplace(store, out);
        host.SetRunningOutput(&*stream);
        if (bColor) {
            auto keeper = std::make_unique<CMatchSetupKeeper>();
            const CMatchSetupKeeper* pKeeper = keeper.get();
            stream->SetColors(&colors,
                              [pKeeper](std::string_view text, std::vector<SMatchSpan>& spans) {
                                  if (pKeeper->Setup())
                                      AppendMatchSpans(text, 0, *pKeeper->Setup(), spans);
                              });
            pOutput = std::move(keeper);
        }
    }
    CSearchRun run(doc, host);
    if (o.nThreads)
        run.SetReaderThreads(*o.nThreads);
    run.SetHitOutput(pOutput.get());
    const SRunSummary summary = run.RunSearch();
    host.ClearProgress();

    int nExit = -1;
    if (o.strOutput) {
        nExit = SaveListing(*o.strOutput, store, err);
    } else if (stream) {
        CConsoleSignals::CWriting writing;
        nExit = ExitOfWriting(stream->WriteRest(), stream->Reason(), err);
    } else {
        CConsoleSignals::CWriting writing;
        if (pJson != nullptr)
            pJson->Finish();
        nExit = ExitOfWriting(formatOut->WriteRest(), formatOut->Reason(), err);
    }
    if (nExit >= 0)
        return nExit;
    // Nothing left out silently: a search that found nothing says what its
    // rules kept from it.
    if (summary.nMatchedLines == 0 && summary.nFilesLeftOut + summary.nFoldersLeftOut > 0)
        std::fprintf(err,
                     "lorvane-find: no match; %s were left out by the exclusions, Git's ignore "
                     "rules and hidden folders\n",
                     LeftOutText(summary.nFilesLeftOut, summary.nFoldersLeftOut).c_str());
    if (CConsoleSignals::TerminatingSignal() != 0)
        return 128 + CConsoleSignals::TerminatingSignal();
    return ExitStatusOf(summary);
}

#include "cli/GrepFormat.h"

#include "search/ListingText.h"
#include "search/ListingWriter.h"

#include <algorithm>

CGrepFormat::CGrepFormat(COutputStream& out, std::FILE* err, bool bColumn,
                         const SContextOptions& context, const CTermColors* pColors)
    : m_out(out), m_pErr(err), m_bColumn(bColumn),
      m_context(context.nBefore, context.nAfter, context.bGroups), m_pColors(pColors) {}

void CGrepFormat::AppendColored(EColorRole role, std::string_view text) {
    if (m_pColors != nullptr)
        m_pColors->Append(role, text, m_strLine);
    else
        m_strLine += text;
}

void CGrepFormat::Flush() {
    m_strLine += '\n';
    m_out.Append(m_strLine);
    m_strLine.clear();
}

const std::string& CGrepFormat::Shown(const std::string& strPath) {
    // A name with a control byte (a line feed would split the line it is
    // on) is named as the listing names it; every other name as it is.
    if (!HasControls(strPath))
        return strPath;
    m_strShown = EscapeName(strPath);
    return m_strShown;
}

void CGrepFormat::Hit(const std::string& strPath, const SHit& hit) {
    m_context.BeforeHit(strPath, hit, *this);
    const std::string& shown = Shown(strPath);
    // Every match of the hit's lines, for the colours.
    m_arrSpans.clear();
    if (m_pColors != nullptr) {
        m_arrSpans.push_back({hit.nMatchStart, hit.nMatchEnd});
        AppendMatchSpans(hit.strLines, hit.nMatchEnd, m_setup, m_arrSpans);
    }
    const std::size_t base = static_cast<std::size_t>(hit.strLines.data() - hit.strText.data());
    bool bFirst = true;
    ForEachHitLine(hit, [&](unsigned nLine, std::string_view text) {
        AppendColored(EColorRole::Path, shown);
        AppendColored(EColorRole::Separator, ":");
        AppendColored(EColorRole::LineNumber, std::to_string(nLine));
        AppendColored(EColorRole::Separator, ":");
        if (m_bColumn) {
            // The match's column on its first line; its later lines are
            // matched from their start.
            m_strLine += std::to_string(bFirst ? hit.nMatchStart + 1 : 1);
            AppendColored(EColorRole::Separator, ":");
        }
        bFirst = false;
        // The line's matches, in the line's own offsets.
        const std::size_t lineStart =
            static_cast<std::size_t>(text.data() - hit.strText.data()) - base;
        std::size_t done = 0;
        for (const SMatchSpan& span : m_arrSpans) {
            const std::size_t start = std::clamp(span.nStart, lineStart, lineStart + text.size());
            const std::size_t end = std::clamp(span.nEnd, lineStart, lineStart + text.size());
            if (end <= start || start - lineStart < done)
                continue;
            m_strLine += text.substr(done, start - lineStart - done);
            AppendColored(EColorRole::Match, text.substr(start - lineStart, end - start));
            done = end - lineStart;
        }
        m_strLine += text.substr(done);
        Flush();
    });
    m_context.AfterHit(hit);
}

void CGrepFormat::ContextLine(const std::string& strPath, const SFileLine& line) {
    AppendColored(EColorRole::Path, Shown(strPath));
    AppendColored(EColorRole::Separator, "-");
    AppendColored(EColorRole::LineNumber, std::to_string(line.nLine));
    AppendColored(EColorRole::Separator, "-");
    m_strLine += line.strText;
    Flush();
}

void CGrepFormat::GroupSeparator() {
    AppendColored(EColorRole::Separator, "--");
    Flush();
}

void CGrepFormat::EndFile(const std::string& strPath, std::size_t) {
    m_context.EndFile(strPath, *this);
}

void CGrepFormat::Failure(const std::string& strPath, std::string_view reason) {
    if (reason == kNoMatchReason)
        return;
    // Named as the listing names it: a name's control bytes never reach the
    // terminal.
    std::fprintf(m_pErr, "lorvane-find: %s: %.*s\n", EscapeName(strPath).c_str(),
                 static_cast<int>(reason.size()), reason.data());
}

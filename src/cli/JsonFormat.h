// lorvane-find's json format: JSON Lines in the message types and field
// names of the common search-tool format (begin, match, context, end,
// summary), which editors and scripts already read, plus a failure message
// of our own ({"path", "reason"}, the listing's reason). A path or text that
// is not valid UTF-8 is {"bytes": BASE64} instead of {"text": ...}. A
// file without a match gives nothing.
#pragma once

#include "cli/ContextLines.h"
#include "cli/GrepFormat.h"
#include "cli/OutputStream.h"
#include "match/MatchSpans.h"
#include "search/HitOutput.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class CJsonFormat : public IHitOutput, private IContextSink {
  public:
    // Writes to `out`, with the lines `context` asks for around hits.
    CJsonFormat(COutputStream& out, const SContextOptions& context);
    ~CJsonFormat() override;
    CJsonFormat(const CJsonFormat&) = delete;
    CJsonFormat& operator=(const CJsonFormat&) = delete;

    void BeginScan(const SMatchSetup& setup) override { m_setup = setup; }
    void Hit(const std::string& strPath, const SHit& hit) override;
    void EndFile(const std::string& strPath, std::size_t nBytes) override;
    void Failure(const std::string& strPath, std::string_view reason) override;
    // The summary message that ends the output.
    void Finish();

  private:
    // The figures of a search (one file's, or the run's), in the order and
    // under the names of the stats object.
    enum ECounter {
        Searches,
        SearchesWithMatch,
        BytesSearched,
        BytesPrinted,
        MatchedLines,
        Matches
    };
    static constexpr const char* kCounterNames[] = {"searches",       "searches_with_match",
                                                    "bytes_searched", "bytes_printed",
                                                    "matched_lines",  "matches"};
    struct SStats {
        std::chrono::nanoseconds elapsed{0};
        std::uint64_t arrCounts[std::size(kCounterNames)] = {};
        std::uint64_t& operator[](ECounter counter) { return arrCounts[counter]; }
    };
    class CWriter; // the JSON writer, kept out of this header

    void ContextLine(const std::string& strPath, const SFileLine& line) override;
    void GroupSeparator() override {}
    void Begin(const std::string& strPath);
    void WriteLines(const char* type, const std::string& strPath, std::string_view lines,
                    unsigned nLine, std::size_t nOffset, const std::vector<SMatchSpan>& spans);
    void EndMessage();
    void WriteStats(const SStats& stats);
    static void AddTo(SStats& total, const SStats& part);

    COutputStream& m_out;
    CContextLines m_context;
    SMatchSetup m_setup;
    std::unique_ptr<CWriter> m_pWriter;
    std::vector<SMatchSpan> m_arrSpans;
    std::string m_strFile; // the file whose begin message was written ("" none)
    SStats m_file;         // that file's figures
    SStats m_total;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_fileStart;
};

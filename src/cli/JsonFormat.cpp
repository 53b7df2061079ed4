#include "cli/JsonFormat.h"

#include "platform/Utf8.h"
#include "search/ListingWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

class CJsonFormat::CWriter {
  public:
    CWriter() : m_writer(m_buffer) {}

    rapidjson::Writer<rapidjson::StringBuffer>& operator*() { return m_writer; }
    rapidjson::Writer<rapidjson::StringBuffer>* operator->() { return &m_writer; }

    // {"text": ...} for valid UTF-8, else {"bytes": BASE64}.
    void Data(std::string_view bytes) {
        m_writer.StartObject();
        if (IsValidUtf8(bytes)) {
            m_writer.Key("text");
            m_writer.String(bytes.data(), static_cast<rapidjson::SizeType>(bytes.size()));
        } else {
            m_writer.Key("bytes");
            const std::string encoded = Base64(bytes);
            m_writer.String(encoded.data(), static_cast<rapidjson::SizeType>(encoded.size()));
        }
        m_writer.EndObject();
    }
    void Elapsed(std::chrono::nanoseconds elapsed) {
        const auto nanos = static_cast<std::uint64_t>(elapsed.count());
        char human[32];
        std::snprintf(human, sizeof human, "%.6fs", static_cast<double>(nanos) / 1e9);
        m_writer.StartObject();
        m_writer.Key("secs");
        m_writer.Uint64(nanos / 1000000000u);
        m_writer.Key("nanos");
        m_writer.Uint64(nanos % 1000000000u);
        m_writer.Key("human");
        m_writer.String(human);
        m_writer.EndObject();
    }
    // The message written so far, with its line end; the writer starts anew.
    std::string_view Take() {
        m_buffer.Put('\n');
        m_taken.assign(m_buffer.GetString(), m_buffer.GetSize());
        m_buffer.Clear();
        m_writer.Reset(m_buffer);
        return m_taken;
    }

  private:
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
    std::string m_taken;
};

CJsonFormat::CJsonFormat(COutputStream& out, const SContextOptions& context)
    : m_out(out), m_context(context.nBefore, context.nAfter, false),
      m_pWriter(std::make_unique<CWriter>()), m_start(std::chrono::steady_clock::now()),
      m_fileStart(m_start) {}

CJsonFormat::~CJsonFormat() = default;

void CJsonFormat::EndMessage() {
    const std::string_view message = m_pWriter->Take();
    m_file.nBytesPrinted += message.size();
    m_out.Append(message);
}

void CJsonFormat::Begin(const std::string& strPath) {
    CWriter& w = *m_pWriter;
    w->StartObject();
    w->Key("type");
    w->String("begin");
    w->Key("data");
    w->StartObject();
    w->Key("path");
    w.Data(strPath);
    w->EndObject();
    w->EndObject();
    m_strFile = strPath;
    EndMessage();
}

void CJsonFormat::WriteLines(const char* type, const std::string& strPath, std::string_view lines,
                             unsigned nLine, std::size_t nOffset,
                             const std::vector<SMatchSpan>& spans) {
    CWriter& w = *m_pWriter;
    w->StartObject();
    w->Key("type");
    w->String(type);
    w->Key("data");
    w->StartObject();
    w->Key("path");
    w.Data(strPath);
    w->Key("lines");
    w.Data(lines);
    w->Key("line_number");
    w->Uint(nLine);
    w->Key("absolute_offset");
    w->Uint64(nOffset);
    w->Key("submatches");
    w->StartArray();
    for (const SMatchSpan& span : spans) {
        w->StartObject();
        w->Key("match");
        w.Data(lines.substr(span.nStart, span.nEnd - span.nStart));
        w->Key("start");
        w->Uint64(span.nStart);
        w->Key("end");
        w->Uint64(span.nEnd);
        w->EndObject();
    }
    w->EndArray();
    w->EndObject();
    w->EndObject();
    EndMessage();
}

void CJsonFormat::Hit(const std::string& strPath, const SHit& hit) {
    if (m_strFile != strPath)
        Begin(strPath);
    m_context.BeforeHit(strPath, hit, *this);
    const std::string_view lines = CContextLines::HitLinesWithEnd(hit);
    m_arrSpans.clear();
    m_arrSpans.push_back({hit.nMatchStart, hit.nMatchEnd});
    AppendMatchSpans(lines, hit.nMatchEnd, m_spec, m_arrSpans);
    const auto offset = static_cast<std::size_t>(hit.strLines.data() - hit.strText.data());
    WriteLines("match", strPath, lines, hit.nLine, offset, m_arrSpans);
    m_file.nMatchedLines += HitLineCount(hit);
    m_file.nMatches += m_arrSpans.size();
    m_context.AfterHit(hit);
}

void CJsonFormat::ContextLine(const std::string& strPath, const SFileLine& line) {
    WriteLines("context", strPath, line.strWithEnd, line.nLine, line.nOffset, {});
}

void CJsonFormat::WriteStats(const SStats& stats) {
    CWriter& w = *m_pWriter;
    w->StartObject();
    w->Key("elapsed");
    w.Elapsed(stats.elapsed);
    w->Key("searches");
    w->Uint64(stats.nSearches);
    w->Key("searches_with_match");
    w->Uint64(stats.nSearchesWithMatch);
    w->Key("bytes_searched");
    w->Uint64(stats.nBytesSearched);
    w->Key("bytes_printed");
    w->Uint64(stats.nBytesPrinted);
    w->Key("matched_lines");
    w->Uint64(stats.nMatchedLines);
    w->Key("matches");
    w->Uint64(stats.nMatches);
    w->EndObject();
}

void CJsonFormat::AddTo(SStats& total, const SStats& part) {
    total.elapsed += part.elapsed;
    total.nSearches += part.nSearches;
    total.nSearchesWithMatch += part.nSearchesWithMatch;
    total.nBytesSearched += part.nBytesSearched;
    total.nBytesPrinted += part.nBytesPrinted;
    total.nMatchedLines += part.nMatchedLines;
    total.nMatches += part.nMatches;
}

void CJsonFormat::EndFile(const std::string& strPath, std::size_t nBytes) {
    const auto now = std::chrono::steady_clock::now();
    m_file.elapsed = now - m_fileStart;
    m_fileStart = now;
    m_file.nSearches = 1;
    m_file.nBytesSearched = nBytes;
    if (m_strFile == strPath) {
        m_context.EndFile(strPath, *this);
        m_file.nSearchesWithMatch = 1;
        CWriter& w = *m_pWriter;
        w->StartObject();
        w->Key("type");
        w->String("end");
        w->Key("data");
        w->StartObject();
        w->Key("path");
        w.Data(strPath);
        w->Key("binary_offset");
        w->Null();
        w->Key("stats");
        // The end message itself is not among the bytes it counts.
        WriteStats(m_file);
        w->EndObject();
        w->EndObject();
        const SStats counted = m_file;
        EndMessage();
        m_file = counted;
        m_strFile.clear();
    }
    AddTo(m_total, m_file);
    m_file = {};
}

void CJsonFormat::Failure(const std::string& strPath, std::string_view reason) {
    if (reason == kNoMatchReason)
        return;
    CWriter& w = *m_pWriter;
    w->StartObject();
    w->Key("type");
    w->String("failure");
    w->Key("data");
    w->StartObject();
    w->Key("path");
    w.Data(strPath);
    w->Key("reason");
    w->String(reason.data(), static_cast<rapidjson::SizeType>(reason.size()));
    w->EndObject();
    w->EndObject();
    EndMessage();
}

void CJsonFormat::Finish() {
    // A file whose search was cut short still gets its end message.
    if (!m_strFile.empty())
        EndFile(m_strFile, 0);
    CWriter& w = *m_pWriter;
    w->StartObject();
    w->Key("data");
    w->StartObject();
    w->Key("elapsed_total");
    w.Elapsed(std::chrono::steady_clock::now() - m_start);
    w->Key("stats");
    WriteStats(m_total);
    w->EndObject();
    w->Key("type");
    w->String("summary");
    w->EndObject();
    m_out.Append(m_pWriter->Take());
}

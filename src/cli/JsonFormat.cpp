/*
 * Turns hits into JSON Lines messages. Each message is built in CWriter's buffer, ended with a
 * line feed and handed to the output stream. A file's begin message is written at its first hit,
 * and its match and context messages follow. EndFile then closes the file with an end message
 * carrying its stats. m_strFile names the file whose begin message was written, so EndFile and
 * Finish know whether an end message is still owed. Every file's figures, with or without a match,
 * are added to the run's total, which Finish writes in the summary.
 */
#include "cli/JsonFormat.h"

#include "platform/Utf8.h"
#include "search/ListingWriter.h"

// The writer looks for what a string needs escaped 16 bytes at a time.
#if defined(__SSE4_2__)
#define RAPIDJSON_SSE42
#elif defined(__SSE2__)
#define RAPIDJSON_SSE2
#elif defined(__ARM_NEON)
#define RAPIDJSON_NEON
#endif
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cstdio>
#include <cstring>

// A message is put together from its fixed parts; every string in it is
// written, escaped, by RapidJSON's writer.
class CJsonFormat::CWriter {
  public:
    CWriter() : m_writer(m_buffer) {}

    // JSON text as it stands.
    void Raw(std::string_view json) {
        // Push reserves bytes at the buffer's end and the text is copied in unescaped, so callers
        // pass only fixed JSON or text that needs no escaping.
        std::memcpy(m_buffer.Push(json.size()), json.data(), json.size());
    }
    // A JSON string of `text` (valid UTF-8).
    void String(std::string_view text) {
        // A rapidjson Writer accepts a single root value. Reset lets it start afresh, so each call
        // adds one more escaped string to the same buffer.
        m_writer.Reset(m_buffer);
        m_writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    void Number(std::uint64_t value) {
        // The largest 64-bit value has 20 digits, so 24 bytes always hold it.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Raw(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    // {"text": ...} for valid UTF-8, else {"bytes": BASE64}.
    void Data(std::string_view bytes) {
        if (IsValidUtf8(bytes)) {
            Raw("{\"text\":");
            String(bytes);
        } else {
            // Base64 needs no escaping, so it goes in raw between quotes.
            Raw("{\"bytes\":\"");
            Raw(Base64(bytes));
            Raw("\"");
        }
        Raw("}");
    }
    // The path's data, made once per file.
    void Path(const std::string& strPath) {
        // The JSON of the last path is kept, so the messages of one file copy it instead of
        // checking and escaping the path again. Its bytes are those Data wrote after the start
        // mark.
        if (strPath != m_strPath) {
            const std::size_t start = m_buffer.GetSize();
            Data(strPath);
            m_strPath = strPath;
            m_strPathJson.assign(m_buffer.GetString() + start, m_buffer.GetSize() - start);
            return;
        }
        Raw(m_strPathJson);
    }
    void Elapsed(std::chrono::nanoseconds elapsed) {
        const auto nanos = static_cast<std::uint64_t>(elapsed.count());
        char human[32];
        // For example, 1,500,000,000 ns gives secs 1, nanos 500000000 and human "1.500000s".
        std::snprintf(human, sizeof human, "%.6fs", static_cast<double>(nanos) / 1e9);
        Raw("{\"secs\":");
        Number(nanos / 1000000000u);
        Raw(",\"nanos\":");
        Number(nanos % 1000000000u);
        Raw(",\"human\":");
        String(human);
        Raw("}");
    }
    // The message put together so far, with its line end (valid until
    // Clear).
    std::string_view Message() {
        // The view points into the buffer, so it must be used before Clear or the writing of the
        // next message.
        m_buffer.Put('\n');
        return {m_buffer.GetString(), m_buffer.GetSize()};
    }
    // A new message begins.
    void Clear() { m_buffer.Clear(); }

  private:
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
    std::string m_strPath; // the path written last, and its JSON
    std::string m_strPathJson;
};

// Context lines are kept without groups, since JSON has no separator message. The first file's
// time counts from construction.
CJsonFormat::CJsonFormat(COutputStream& out, const SContextOptions& context)
    : m_out(out), m_context(context.nBefore, context.nAfter, false),
      m_pWriter(std::make_unique<CWriter>()), m_start(std::chrono::steady_clock::now()),
      m_fileStart(m_start) {}

CJsonFormat::~CJsonFormat() = default;

void CJsonFormat::EndMessage() {
    const std::string_view message = m_pWriter->Message();
    // Every message counts toward the current file's printed bytes, including its begin and
    // context messages.
    m_file[BytesPrinted] += message.size();
    m_out.Append(message);
    m_pWriter->Clear();
}

void CJsonFormat::Begin(const std::string& strPath) {
    CWriter& w = *m_pWriter;
    w.Raw("{\"type\":\"begin\",\"data\":{\"path\":");
    w.Path(strPath);
    w.Raw("}}");
    m_strFile = strPath;
    EndMessage();
}

void CJsonFormat::WriteLines(const char* type, const std::string& strPath, std::string_view lines,
                             unsigned nLine, std::size_t nOffset,
                             const std::vector<SMatchSpan>& spans) {
    CWriter& w = *m_pWriter;
    w.Raw("{\"type\":\"");
    w.Raw(type);
    w.Raw("\",\"data\":{\"path\":");
    w.Path(strPath);
    w.Raw(",\"lines\":");
    w.Data(lines);
    w.Raw(",\"line_number\":");
    w.Number(nLine);
    w.Raw(",\"absolute_offset\":");
    w.Number(nOffset);
    w.Raw(",\"submatches\":[");
    bool bFirst = true;
    for (const SMatchSpan& span : spans) {
        w.Raw(bFirst ? "{\"match\":" : ",{\"match\":");
        bFirst = false;
        w.Data(lines.substr(span.nStart, span.nEnd - span.nStart));
        w.Raw(",\"start\":");
        w.Number(span.nStart);
        w.Raw(",\"end\":");
        w.Number(span.nEnd);
        w.Raw("}");
    }
    w.Raw("]}}");
    EndMessage();
}

void CJsonFormat::Hit(const std::string& strPath, const SHit& hit) {
    // A file's first hit opens it with a begin message; later hits in the same file skip this.
    if (m_strFile != strPath)
        Begin(strPath);
    m_context.BeforeHit(strPath, hit, *this);
    const std::string_view lines = CContextLines::HitLinesWithEnd(hit);
    m_arrSpans.clear();
    // The hit's own match comes first, and AppendMatchSpans adds any later matches in its lines
    // after nMatchEnd, all as offsets into the lines.
    m_arrSpans.push_back({hit.nMatchStart, hit.nMatchEnd});
    AppendMatchSpans(lines, hit.nMatchEnd, m_setup, m_arrSpans);
    // absolute_offset is where the hit's lines begin in the file's text.
    const auto offset = static_cast<std::size_t>(hit.strLines.data() - hit.strText.data());
    WriteLines("match", strPath, lines, hit.nLine, offset, m_arrSpans);
    m_file[MatchedLines] += HitLineCount(hit);
    m_file[Matches] += m_arrSpans.size();
    m_context.AfterHit(hit);
}

void CJsonFormat::ContextLine(const std::string& strPath, const SFileLine& line) {
    WriteLines("context", strPath, line.strWithEnd, line.nLine, line.nOffset, {});
}

void CJsonFormat::WriteStats(const SStats& stats) {
    CWriter& w = *m_pWriter;
    w.Raw("{\"elapsed\":");
    w.Elapsed(stats.elapsed);
    // kCounterNames follows ECounter's order, so index i names arrCounts[i].
    for (std::size_t i = 0; i < std::size(kCounterNames); ++i) {
        w.Raw(",\"");
        w.Raw(kCounterNames[i]);
        w.Raw("\":");
        w.Number(stats.arrCounts[i]);
    }
    w.Raw("}");
}

void CJsonFormat::AddTo(SStats& total, const SStats& part) {
    total.elapsed += part.elapsed;
    for (std::size_t i = 0; i < std::size(kCounterNames); ++i)
        total.arrCounts[i] += part.arrCounts[i];
}

void CJsonFormat::EndFile(const std::string& strPath, std::size_t nBytes) {
    const auto now = std::chrono::steady_clock::now();
    // Each file is timed from the previous file's end, so the files' times add up back to back.
    m_file.elapsed = now - m_fileStart;
    m_fileStart = now;
    m_file[Searches] = 1;
    m_file[BytesSearched] = nBytes;
    // Only a file that got a begin message gets an end message and counts as a search with a
    // match. Other files only add their figures to the total.
    if (m_strFile == strPath) {
        m_context.EndFile(strPath, *this);
        m_file[SearchesWithMatch] = 1;
        CWriter& w = *m_pWriter;
        w.Raw("{\"type\":\"end\",\"data\":{\"path\":");
        w.Path(strPath);
        w.Raw(",\"binary_offset\":null,\"stats\":");
        // The end message itself is not among the bytes it counts.
        WriteStats(m_file);
        w.Raw("}}");
        // EndMessage adds the end message's own size to BytesPrinted. This copy, taken after the
        // stats were written, puts the figures back, so the total counts the bytes the message
        // reported.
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
    w.Raw("{\"type\":\"failure\",\"data\":{\"path\":");
    w.Path(strPath);
    w.Raw(",\"reason\":");
    w.String(reason);
    w.Raw("}}");
    EndMessage();
}

void CJsonFormat::Finish() {
    // A file whose search was cut short still gets its end message.
    if (!m_strFile.empty())
        EndFile(m_strFile, 0);
    CWriter& w = *m_pWriter;
    w.Raw("{\"data\":{\"elapsed_total\":");
    w.Elapsed(std::chrono::steady_clock::now() - m_start);
    w.Raw(",\"stats\":");
    WriteStats(m_total);
    w.Raw("},\"type\":\"summary\"}");
    // The summary goes straight to the output rather than through EndMessage, so it counts toward
    // no file's bytes.
    m_out.Append(w.Message());
    w.Clear();
}

// The result-file reader on any bytes, held against a plain model of its
// rules: a text file has a line feed and no NUL byte before it or in its
// first 64 KiB; a line may take kMaxResultLineBytes with its line end (a
// first line feed further out is the first line's own refusal); the line end
// is a line feed with the carriage return before it removed; a NUL ends a
// line's text; empty lines are not stored; at most 128000 lines are kept,
// and the line limit's note past them. A refused file leaves the store empty
// and shows the one message that names the first fault.
//
// Input: a byte that sets how many bytes the reader takes at a time (1 to
// 255, or 0 for 32 KiB: more than any input, as the usual 1 MiB, without
// clearing a megabyte each time), so lines fall across the edges of its
// pieces, then the file's bytes.
#include "FuzzHost.h"
#include "FuzzInput.h"
#include "display/ResultFileReader.h"

#include "platform/SysCalls.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct SModel {
    EReadOutcome eOutcome = EReadOutcome::Read;
    std::string strMessage;
    std::vector<std::string> arrLines;
};

SModel Expected(const std::string& bytes, const std::string& path) {
    SModel model;
    const std::size_t firstLf = bytes.find('\n');
    const std::size_t firstNul = bytes.find('\0');
    if (firstLf == std::string::npos || firstNul < firstLf || firstNul < kResultNulCheckBytes) {
        model.eOutcome = EReadOutcome::Refused;
        model.strMessage = "File " + path + ":\nis NOT a text file!\n";
        return model;
    }
    const std::string tail = " lines longer than " + std::to_string(kMaxResultLineBytes) +
                             " characters\nwhich is this application's max!\n";
    if (firstLf > static_cast<std::size_t>(kMaxResultLineBytes)) {
        model.eOutcome = EReadOutcome::Refused;
        model.strMessage = "File " + path + ":\n contains" + tail;
        return model;
    }
    bool bNoteKept = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
        if (next - pos > static_cast<std::size_t>(kMaxResultLineBytes)) {
            model.eOutcome = EReadOutcome::Refused;
            model.strMessage = "File " + path + ":\ncontains" + tail;
            model.arrLines.clear();
            return model;
        }
        std::string line = bytes.substr(pos, next - pos);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        line = line.substr(0, line.find('\0'));
        if (!line.empty() && model.arrLines.size() < static_cast<std::size_t>(kLineLimit)) {
            model.arrLines.push_back(line);
        } else if (line == kLineLimitNote && !bNoteKept) {
            model.arrLines.push_back(line);
            bNoteKept = true;
        }
        pos = next;
    }
    return model;
}

// The file the reader opens is served from memory through the system-call
// seam, so a read of one byte costs no system call.
struct SServedFile {
    std::string_view bytes;
    std::size_t nOffset = 0;
    int fd = -1;
};
SServedFile g_served;

int ServedOpen(const char*, int, mode_t) {
    g_served.nOffset = 0;
    g_served.fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return g_served.fd;
}

int ServedFstat(int fd, struct stat* st) {
    if (fd != g_served.fd)
        Finding("fstat of a descriptor the reader did not open");
    *st = {};
    st->st_mode = S_IFREG | 0644;
    st->st_size = static_cast<off_t>(g_served.bytes.size());
    return 0;
}

ssize_t ServedRead(int fd, void* buf, size_t count) {
    if (fd != g_served.fd)
        Finding("read of a descriptor the reader did not open");
    const std::size_t n = std::min(count, g_served.bytes.size() - g_served.nOffset);
    std::memcpy(buf, g_served.bytes.data() + g_served.nOffset, n);
    g_served.nOffset += n;
    return static_cast<ssize_t>(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzInput in(data, size);
    const std::uint8_t nPiece = in.Byte();
    SetResultReadPieceBytes(nPiece == 0 ? 32768 : nPiece);
    const std::string bytes = in.Rest();

    CSysCallsOverride guard;
    SysCalls().Open = ServedOpen;
    SysCalls().Fstat = ServedFstat;
    SysCalls().Read = ServedRead;
    g_served = {bytes, 0, -1};
    const std::string path = "/work/listings/result.lst";

    // The document is kept from input to input, its store emptied now and
    // then: a new store's first block costs more than reading the input.
    // Each read's lines follow the last read's (so far below the line limit
    // that the limit is as on an empty store).
    static CLorvaneDoc doc;
    if (doc.m_listing.Lines().Count() > 20000)
        doc.m_listing.Clear();
    const std::size_t base = doc.m_listing.Lines().Count();
    CFuzzHost host;
    std::string reason;
    const EReadOutcome outcome = ReadResultFile(doc, path, host, reason);
    const SModel model = Expected(bytes, path);
    std::vector<std::string> stored;
    for (std::size_t i = base; i < doc.m_listing.Lines().Count(); ++i)
        stored.emplace_back(doc.m_listing.Line(i));
    if (outcome != EReadOutcome::Read && doc.m_listing.Lines().Count() != 0)
        Finding("a read that failed left lines in the store");
    if (outcome != model.eOutcome)
        Finding("outcome " + std::to_string(static_cast<int>(outcome)) + " where " +
                std::to_string(static_cast<int>(model.eOutcome)) + " was due (" + reason + ")");
    if (stored != model.arrLines)
        Finding("stored lines differ from the model:\n" + Shown(stored) + "model:\n" +
                Shown(model.arrLines));
    // The listing counts every line it holds, the last reads' included.
    if (outcome == EReadOutcome::Read &&
        static_cast<std::size_t>(doc.m_listing.LineCount()) != base + stored.size())
        Finding("line count " + std::to_string(doc.m_listing.LineCount()) + " for " +
                std::to_string(base) + " + " + std::to_string(stored.size()) + " stored lines");
    const std::vector<std::string> messages = model.strMessage.empty()
                                                  ? std::vector<std::string>{}
                                                  : std::vector<std::string>{model.strMessage};
    if (host.m_arrMessages != messages)
        Finding("messages differ:\n" + Shown(host.m_arrMessages) + "model:\n" + Shown(messages));
    if (host.m_bWaitCursor)
        Finding("the wait cursor stays on");
    return 0;
}

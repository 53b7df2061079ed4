// The text a preview shows for one listing line, read from the file away from
// the window: a worker thread reads the file the newest request names, counts
// its lines up to the ones wanted, keeps those, finds the matches in them and
// hands the result to the window's thread. A newer request stops an older
// read, whose result is never delivered.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CMatchSpanFinder;

using FileTime = std::chrono::system_clock::time_point;

// Bytes of one file line a preview keeps (more than a listing line holds);
// the rest of a longer line is not shown.
inline constexpr std::size_t kMaxPreviewLineBytes = 4096;

// What to show: the lines around a hit, or the top of a file.
struct SPreviewRequest {
    std::string strPath;   // the file's real name
    unsigned nHitLine = 0; // the listed hit's line number; 0: the top of the file
    std::string strListed; // a hit: its listing line as listed ("%05u  " and the text)
    int nContext = 3;      // lines shown before and after the hit's lines
    int nExpandTab = 4;    // spaces a tab became in the listing
    // When the listing was made: a file written later has changed. Unset: not known.
    std::optional<FileTime> since;
    // Finds the matches to highlight; nullptr: none are.
    std::shared_ptr<const CMatchSpanFinder> pFinder;
    unsigned nHitLineFeeds = 0; // line feeds a hit may span (those in its Find String)
};

// One shown line: its text as the window shows it (control characters as
// their pictures) and the matches in it as (start, length) in UTF-16 units.
struct SPreviewLine {
    QString strText;
    std::vector<std::pair<int, int>> arrMatches;
};

enum class EPreviewNotice {
    None,
    Changed,    // written since the listing was made, shorter, or the hit's line differs
    Gone,       // no file at the path
    Unreadable, // it could not be opened or read (nErrno), or is no regular file (0)
};

struct SPreview {
    EPreviewNotice eNotice = EPreviewNotice::None;
    int nErrno = 0;
    unsigned nFirstLine = 1; // the number of arrLines' first line
    std::vector<SPreviewLine> arrLines;
    unsigned nMarkFirst = 0; // the hit's lines, numbered as the file's; 0: none
    unsigned nMarkLast = 0;
};

// Reads what `request` asks for, synchronously: for a hit, the hit's lines
// (the matches on its listed line, or that line alone) with nContext lines
// before the first and after the last; for the top of a file its first
// 2 * nContext + 1 lines. `shouldStop` is asked between pieces of the file;
// when it says yes, nothing is returned. Never throws; pumps no events.
std::optional<SPreview> ReadPreview(const SPreviewRequest& request,
                                    const std::function<bool()>& shouldStop);

// The modification time of the file at `path`, or nothing when it cannot be
// opened. Pumps no events.
std::optional<FileTime> FileModificationTime(const std::string& path);

class CPreviewReader : public QObject {
    Q_OBJECT
  public:
    // `onRead` gets each delivered result, in the thread of this object.
    explicit CPreviewReader(std::function<void(SPreview)> onRead, QObject* parent = nullptr);
    // Stops a read under way and waits for the worker to end.
    ~CPreviewReader() override;

    // Reads `request` in the worker; a read still going for an earlier one
    // stops and its result is never delivered. Returns at once.
    void Request(SPreviewRequest request);
    // Drops the request under way: nothing more is delivered.
    void Cancel();
    // A request has been made whose result is not delivered yet.
    bool IsReading() const { return m_bReading; }
    // How many requests the worker has finished with (its result sent on
    // its way to this object's thread, or dropped); any thread may ask.
    std::uint64_t ReadsDone() const { return m_nDone.load(); }

  private:
    void Run();
    void Deliver(std::uint64_t nTicket, SPreview preview);

    std::function<void(SPreview)> m_onRead;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<SPreviewRequest> m_pending; // guarded by m_mutex
    bool m_bQuit = false;                     // guarded by m_mutex
    std::atomic<std::uint64_t> m_nTicket{0};  // the newest request's number
    std::atomic<bool> m_bQuitNow{false};
    std::atomic<std::uint64_t> m_nDone{0};
    bool m_bReading = false; // window thread only
    std::thread m_worker;    // started with the first request
};

// Writing a file so that a failure never destroys what was there: the one
// writer of result files and of the settings file.
//
// The new content goes to a temporary file in the folder of the real target
// (a symbolic link is followed to the file it names), which then takes the
// target's mode and, when permitted, its owner, is synced and renamed over
// the target. The temporary file is unnamed where the file system allows
// (O_TMPFILE, given a name only just before the rename), else it gets a random
// name created with O_EXCL|O_NOFOLLOW, so nobody can plant a link there. A
// device, FIFO, socket or folder at the target is refused before anything is
// opened, and so is a file this user may not write.
//
// Some targets are rewritten in place instead (truncated and written, as a
// shell's ">" does), and the caller is told: a file with more than one hard
// link, so that every name sees the new content; a file that may be written
// in a folder that may not (or that lets nobody but its owners replace it,
// a sticky folder); and a file whose temporary neighbour would have a name
// too long for the system.
//
// A path that names an open descriptor of this process (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N, or a link to one of them) is written through
// that descriptor as a stream, as a shell's ">&N" would: the file behind it
// is never replaced, so whatever else writes there keeps its output. Any
// other /proc link (another process's descriptor, a program's image) is
// refused, since its text does not name the file it leads to.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

// Why a file was rewritten in place rather than replaced.
enum class EInPlaceReason {
    None,              // replaced through a temporary file
    HardLinks,         // the file has other names, which keep seeing it
    FolderNotWritable, // no file could be created beside it
    ReplaceRefused,    // the folder refused to let it be replaced (a sticky folder)
    NameTooLong,       // a temporary name beside it would be longer than the system takes
};

class CSafeFileWriter {
  public:
    CSafeFileWriter();
    // Abandons a write that was not committed (the temporary file goes).
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Starts writing `path`. While `pCancel` (may be null) reads non-zero the
    // write is abandoned at the next piece or at the commit, leaving the old
    // file as it was; a file rewritten in place is finished regardless, since
    // stopping would leave it cut short. Returns false, with Reason() set,
    // when the target is refused or no file could be opened. Does not pump
    // events.
    bool Open(const std::string& path, const volatile std::sig_atomic_t* pCancel = nullptr);

    // Appends `text` (buffered; large pieces are fine). Returns false once the
    // write has failed; the write is then abandoned and Reason() says why.
    bool Write(std::string_view text);

    // Puts the written content in place. Returns false (abandoned, Reason()
    // set) when that failed; the old file is then intact unless it was being
    // rewritten in place.
    bool Commit();

    // Drops the write: the temporary file is removed, the target untouched
    // (a file being rewritten in place keeps what was written so far).
    void Abandon();

    // The system's reason for the last failure, or a refusal's own text.
    const std::string& Reason() const { return m_strReason; }
    // Whether (and why) the file is rewritten in place.
    EInPlaceReason InPlace() const { return m_inPlace; }
    // True when the path named an open descriptor, which is written as a stream.
    bool WritesToDescriptor() const { return m_bDescriptor; }
    // The file that is written: the target with its symbolic links resolved.
    const std::string& RealPath() const { return m_strRealPath; }

  private:
    // Unnamed and Named: a temporary file; InPlace: the target itself;
    // NewFile: a target that did not exist, created directly (its temporary
    // name would be too long) and removed again on failure; Stream: an open
    // descriptor.
    enum class EState { Closed, Unnamed, Named, InPlace, NewFile, Stream };

    bool Fail(int nErrno);
    bool FailWith(std::string reason);
    bool Cancelled() const;
    bool ResolveTarget(const std::string& path, struct stat& target);
    bool CheckProcLink(const std::string& link, bool& bDone);
    bool CheckSameFile(const std::string& path);
    bool OpenStream(int nDescriptor);
    bool OpenTemporary();
    bool OpenNamedTemporary(std::string& name, int& fd);
    bool OpenInPlace(EInPlaceReason reason);
    bool Flush();
    bool GiveTargetsModeAndOwner(int fd);
    bool LinkUnnamed();
    bool CopyUnnamedToNamed();
    bool WriteTargetFrom(int fdFrom, EInPlaceReason reason);
    bool WriteFromStart(int fdFrom, int fdTo);
    bool FinishDirect();
    bool OpenNewFile();
    bool CopyTemporaryIntoTarget();

    EState m_state = EState::Closed;
    EInPlaceReason m_inPlace = EInPlaceReason::None;
    const volatile std::sig_atomic_t* m_pCancel = nullptr;
    int m_fd = -1;
    std::string m_strRealPath;
    std::string m_strFolder;
    std::string m_strTempPath; // a named temporary file to remove on failure
    std::string m_strReason;
    bool m_bTargetExists = false;
    bool m_bDescriptor = false;
    mode_t m_nTargetMode = 0;
    uid_t m_nTargetOwner = 0;
    gid_t m_nTargetGroup = 0;
    std::unique_ptr<char[]> m_pBuffer;
    std::size_t m_nBuffered = 0;
    std::uint64_t m_nWritten = 0;
};

// Writes `content` to `path` through CSafeFileWriter. On failure returns
// false and puts the reason into `reason`. Throws nothing.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& reason);

// The name a named temporary file gets for the random number `nRandom`
// (inside the target's folder).
std::string TemporaryFileName(std::uint64_t nRandom);

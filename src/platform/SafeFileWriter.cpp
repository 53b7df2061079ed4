#include "platform/SafeFileWriter.h"

#include "platform/FileHandle.h"
#include "platform/SysCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <new>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
// More link hops than this is a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// Name clashes tried before a temporary file is given up.
constexpr int kNameAttempts = 100;
const char* const kInterrupted = "the write was interrupted";

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A file that is not a regular file is never replaced: a device or socket
// would lose its node, a FIFO would block the writer.
const char* KindRefusal(mode_t mode) {
    if (S_ISCHR(mode))
        return "it is a character device, not a regular file";
    if (S_ISBLK(mode))
        return "it is a block device, not a regular file";
    if (S_ISFIFO(mode))
        return "it is a pipe (a FIFO), not a regular file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a regular file";
    if (!S_ISREG(mode))
        return "it is not a regular file";
    return nullptr;
}

std::uint64_t RandomNumber() {
    std::uint64_t value = 0;
    if (SysCalls().GetRandom(&value, sizeof value) == static_cast<ssize_t>(sizeof value))
        return value;
    // No entropy at hand: a name nobody can predict is not needed for safety
    // (O_EXCL|O_NOFOLLOW refuse whatever was planted), only to avoid clashes.
    static std::atomic<std::uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    value = static_cast<std::uint64_t>(now.tv_nsec) ^
            (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
            (static_cast<std::uint64_t>(::getpid()) << 16) ^ counter.fetch_add(1);
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

int OpenRetrying(const char* path, int flags, mode_t mode) {
    return RetryOnInterrupt([&] { return SysCalls().Open(path, flags, mode); });
}

// Makes a finished rename durable; a failure here changes nothing that was
// written, so it is not reported.
void SyncFolder(const std::string& folder) {
    int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        SysCalls().Fsync(fd);
        SysCalls().Close(fd);
    }
}

// Whether the resolved folder is this process's descriptor folder,
// "/proc/PID/fd" (or a thread's "/proc/PID/task/TID/fd").
bool IsOwnDescriptorFolder(const std::string& folder) {
    const std::string self = "/proc/" + std::to_string(::getpid());
    if (folder == self + "/fd")
        return true;
    const std::string task = self + "/task/";
    if (!folder.starts_with(task) || !folder.ends_with("/fd") || folder.size() <= task.size() + 3)
        return false;
    const std::string tid = folder.substr(task.size(), folder.size() - task.size() - 3);
    return tid.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor a name of a descriptor folder stands for, or -1.
int DescriptorNumber(const std::string& name) {
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

} // namespace

std::string TemporaryFileName(std::uint64_t nRandom) {
    char name[40];
    std::snprintf(name, sizeof name, ".lorvane-%016llx.tmp",
                  static_cast<unsigned long long>(nRandom));
    return name;
}

CSafeFileWriter::CSafeFileWriter() = default;

CSafeFileWriter::~CSafeFileWriter() {
    Abandon();
}

bool CSafeFileWriter::Fail(int nErrno) {
    Abandon();
    m_strReason = std::strerror(nErrno);
    return false;
}

bool CSafeFileWriter::FailWith(std::string reason) {
    Abandon();
    m_strReason = std::move(reason);
    return false;
}

bool CSafeFileWriter::Cancelled() const {
    // A file rewritten in place is finished regardless: stopping would leave
    // it cut short.
    return m_pCancel != nullptr && *m_pCancel != 0 && m_state != EState::InPlace;
}

void CSafeFileWriter::Abandon() {
    if (m_fd >= 0) {
        SysCalls().Close(m_fd);
        m_fd = -1;
    }
    if (!m_strTempPath.empty()) {
        SysCalls().Unlink(m_strTempPath.c_str());
        m_strTempPath.clear();
    }
    m_state = EState::Closed;
    m_nBuffered = 0;
}

bool CSafeFileWriter::Open(const std::string& path, const volatile std::sig_atomic_t* pCancel) {
    Abandon();
    m_strReason.clear();
    m_inPlace = EInPlaceReason::None;
    m_bDescriptor = false;
    m_pCancel = pCancel;
    m_nWritten = 0;
    // Without memory for the buffer every piece is written as it comes: a
    // listing must still be saved after memory ran out.
    if (!m_pBuffer)
        m_pBuffer.reset(new (std::nothrow) char[kBufferBytes]);
    try {
        struct stat target {};
        if (!ResolveTarget(path, target))
            return false;
        if (m_state == EState::Stream)
            return true;
        if (!CheckSameFile(path))
            return false;
        if (m_bTargetExists && target.st_nlink > 1)
            return OpenInPlace(EInPlaceReason::HardLinks);
        return OpenTemporary();
    } catch (const std::bad_alloc&) {
        return Fail(ENOMEM);
    }
}

bool CSafeFileWriter::CheckProcLink(const std::string& link, bool& bDone) {
    // The links of /proc lead to open files whatever their text says (a
    // pipe's text is "pipe:[N]", a file's its path at the time it was
    // opened): following the text would replace a file that some other
    // program is writing.
    bDone = false;
    const std::string folder = FolderOf(link);
    struct statfs fs {};
    if (::statfs(folder.c_str(), &fs) != 0 || fs.f_type != PROC_SUPER_MAGIC)
        return true;
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return Fail(errno);
    const int nDescriptor = DescriptorNumber(NameOf(link));
    if (nDescriptor < 0 || !IsOwnDescriptorFolder(resolved))
        return FailWith("it is a /proc link to an open file or process, not a file to replace");
    bDone = true;
    return OpenStream(nDescriptor);
}

bool CSafeFileWriter::OpenStream(int nDescriptor) {
    const int flags = ::fcntl(nDescriptor, F_GETFL);
    if (flags < 0)
        return Fail(errno);
    if ((flags & O_ACCMODE) == O_RDONLY)
        return FailWith("the descriptor it names is open for reading only");
    const int fd = ::fcntl(nDescriptor, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return Fail(errno);
    m_fd = fd;
    m_state = EState::Stream;
    m_bDescriptor = true;
    return true;
}

bool CSafeFileWriter::CheckSameFile(const std::string& path) {
    // The file the kernel reaches through `path` must be the one its links'
    // texts name; anything else is not replaced.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return true;
    struct stat real {};
    if (!m_bTargetExists || SysCalls().Lstat(m_strRealPath.c_str(), &real) != 0 ||
        real.st_dev != named.st_dev || real.st_ino != named.st_ino)
        return FailWith("the path leads to another file than its links name");
    return true;
}

bool CSafeFileWriter::ResolveTarget(const std::string& path, struct stat& target) {
    if (path.empty())
        return Fail(ENOENT);
    std::string current = path;
    for (int hops = 0;; ++hops) {
        if (SysCalls().Lstat(current.c_str(), &target) != 0) {
            if (errno != ENOENT)
                return Fail(errno);
            // A dangling link names the file to create, as ">" would.
            m_bTargetExists = false;
            break;
        }
        if (!S_ISLNK(target.st_mode)) {
            if (S_ISDIR(target.st_mode))
                return Fail(EISDIR);
            if (const char* refusal = KindRefusal(target.st_mode))
                return FailWith(refusal);
            m_bTargetExists = true;
            m_nTargetMode = target.st_mode & 07777;
            m_nTargetOwner = target.st_uid;
            m_nTargetGroup = target.st_gid;
            break;
        }
        if (hops == kMaxLinkHops)
            return Fail(ELOOP);
        bool bDescriptor = false;
        if (!CheckProcLink(current, bDescriptor))
            return false;
        if (bDescriptor) {
            m_strRealPath = current;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t got = SysCalls().Readlink(current.c_str(), link.data(), link.size());
        if (got < 0)
            return Fail(errno);
        if (got == 0 || static_cast<std::size_t>(got) >= link.size())
            return Fail(ENAMETOOLONG);
        link.resize(static_cast<std::size_t>(got));
        current = link.front() == '/' ? link : InFolder(FolderOf(current), link);
    }
    m_strRealPath = current;
    m_strFolder = FolderOf(current);
    if (NameOf(current).empty())
        return Fail(EISDIR);
    // A file this user may not write is not replaced behind its back either
    // (a shell's ">" is refused there too).
    if (m_bTargetExists && SysCalls().Access(current.c_str(), W_OK) != 0)
        return Fail(errno);
    return true;
}

bool CSafeFileWriter::OpenTemporary() {
    // A new file gets what the umask leaves of 0666; an existing one its own
    // mode at the commit, and nobody else's access before.
    const mode_t createMode = m_bTargetExists ? 0600 : 0666;
    int fd = OpenRetrying(m_strFolder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, createMode);
    if (fd >= 0) {
        m_fd = fd;
        m_state = EState::Unnamed;
        return true;
    }
    std::string name;
    if (OpenNamedTemporary(name, fd)) {
        m_fd = fd;
        m_strTempPath = name;
        m_state = EState::Named;
        return true;
    }
    const int nErrno = errno;
    if ((nErrno == EACCES || nErrno == EPERM) && m_bTargetExists)
        return OpenInPlace(EInPlaceReason::FolderNotWritable);
    if (nErrno == ENAMETOOLONG)
        return m_bTargetExists ? OpenInPlace(EInPlaceReason::NameTooLong) : OpenNewFile();
    return Fail(nErrno);
}

bool CSafeFileWriter::OpenNewFile() {
    // Nothing stands at the target, so nothing can be lost: the file is
    // created there directly, and removed again should the write fail.
    int fd = OpenRetrying(m_strRealPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return Fail(errno);
    m_fd = fd;
    m_strTempPath = m_strRealPath;
    m_state = EState::NewFile;
    return true;
}

bool CSafeFileWriter::OpenNamedTemporary(std::string& name, int& fd) {
    const mode_t createMode = m_bTargetExists ? 0600 : 0666;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = InFolder(m_strFolder, TemporaryFileName(RandomNumber()));
        fd = OpenRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          createMode);
        if (fd >= 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

bool CSafeFileWriter::OpenInPlace(EInPlaceReason reason) {
    // O_NONBLOCK: should a FIFO have been put there since the check, the
    // open fails rather than waiting for a reader.
    int fd = OpenRetrying(m_strRealPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0)
        return Fail(errno);
    m_fd = fd;
    m_state = EState::InPlace;
    struct stat st {};
    if (SysCalls().Fstat(fd, &st) != 0)
        return Fail(errno);
    if (const char* refusal = KindRefusal(st.st_mode))
        return FailWith(refusal);
    if (SysCalls().Ftruncate(fd, 0) != 0)
        return Fail(errno);
    m_inPlace = reason;
    return true;
}

bool CSafeFileWriter::Write(std::string_view text) {
    if (m_state == EState::Closed)
        return false;
    if (Cancelled())
        return FailWith(kInterrupted);
    if (!m_pBuffer || (m_nBuffered == 0 && text.size() >= kBufferBytes)) {
        if (!WriteFully(m_fd, text.data(), text.size()))
            return Fail(errno);
        m_nWritten += text.size();
        return true;
    }
    while (!text.empty()) {
        std::size_t n = std::min(kBufferBytes - m_nBuffered, text.size());
        std::memcpy(m_pBuffer.get() + m_nBuffered, text.data(), n);
        m_nBuffered += n;
        text.remove_prefix(n);
        if (m_nBuffered == kBufferBytes && !Flush())
            return false;
    }
    return true;
}

bool CSafeFileWriter::Flush() {
    if (m_nBuffered == 0)
        return true;
    if (Cancelled())
        return FailWith(kInterrupted);
    if (!WriteFully(m_fd, m_pBuffer.get(), m_nBuffered))
        return Fail(errno);
    m_nWritten += m_nBuffered;
    m_nBuffered = 0;
    return true;
}

bool CSafeFileWriter::GiveTargetsModeAndOwner(int fd) {
    if (!m_bTargetExists)
        return true;
    mode_t mode = m_nTargetMode;
    struct stat st {};
    if (SysCalls().Fstat(fd, &st) != 0)
        return Fail(errno);
    if (st.st_uid != m_nTargetOwner || st.st_gid != m_nTargetGroup) {
        // Only a privileged user may give a file away; others may still keep
        // the group when they belong to it.
        if (SysCalls().Fchown(fd, m_nTargetOwner, m_nTargetGroup) != 0) {
            if (SysCalls().Fchown(fd, static_cast<uid_t>(-1), m_nTargetGroup) != 0)
                mode &= ~static_cast<mode_t>(S_ISGID);
            // A set-user-ID bit must not pass to a file of another owner.
            mode &= ~static_cast<mode_t>(S_ISUID);
        }
    }
    if (SysCalls().Fchmod(fd, mode) != 0)
        return Fail(errno);
    return true;
}

bool CSafeFileWriter::LinkUnnamed() {
    char procPath[48];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", m_fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = InFolder(m_strFolder, TemporaryFileName(RandomNumber()));
        if (SysCalls().Linkat(AT_FDCWD, procPath, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_strTempPath = name;
            m_state = EState::Named;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // No /proc, or a file system that cannot link an unnamed file: the
    // content is copied into a named temporary file instead.
    return CopyUnnamedToNamed();
}

bool CSafeFileWriter::CopyUnnamedToNamed() {
    std::string name;
    int fd = -1;
    if (!OpenNamedTemporary(name, fd)) {
        const int nErrno = errno;
        // The target's folder path is so long that no temporary name fits
        // beside it: the content goes straight into the target.
        if (nErrno == ENAMETOOLONG && WriteTargetFrom(m_fd, EInPlaceReason::NameTooLong)) {
            SysCalls().Close(m_fd);
            m_fd = -1;
            m_state = EState::Closed;
            return true;
        }
        return m_strReason.empty() ? Fail(nErrno) : false;
    }
    m_strTempPath = name;
    CFileHandle named(fd);
    if (!WriteFromStart(m_fd, fd))
        return Fail(errno);
    if (!GiveTargetsModeAndOwner(fd))
        return false;
    if (SysCalls().Fsync(fd) != 0)
        return Fail(errno);
    SysCalls().Close(m_fd);
    m_fd = named.Release();
    m_state = EState::Named;
    return true;
}

bool CSafeFileWriter::WriteFromStart(int fdFrom, int fdTo) {
    char small[4096];
    char* buffer = m_pBuffer ? m_pBuffer.get() : small;
    const std::size_t size = m_pBuffer ? kBufferBytes : sizeof small;
    if (::lseek(fdFrom, 0, SEEK_SET) != 0)
        return false;
    for (;;) {
        ssize_t got = ReadFully(fdFrom, buffer, size);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteFully(fdTo, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

bool CSafeFileWriter::WriteTargetFrom(int fdFrom, EInPlaceReason reason) {
    // An existing target is rewritten in place (its old content is lost if
    // this fails, which the caller is told); a missing one is created.
    int fd = -1;
    if (m_bTargetExists) {
        m_inPlace = reason;
        fd = OpenRetrying(m_strRealPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    } else {
        fd = OpenRetrying(m_strRealPath.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd < 0)
        return Fail(errno);
    CFileHandle target(fd);
    struct stat st {};
    if (SysCalls().Fstat(fd, &st) != 0)
        return Fail(errno);
    if (const char* refusal = KindRefusal(st.st_mode))
        return FailWith(refusal);
    if ((m_bTargetExists && SysCalls().Ftruncate(fd, 0) != 0) || !WriteFromStart(fdFrom, fd) ||
        SysCalls().Fsync(fd) != 0)
        return Fail(errno);
    if (!target.Close())
        return Fail(errno);
    if (!m_strTempPath.empty()) {
        SysCalls().Unlink(m_strTempPath.c_str());
        m_strTempPath.clear();
    }
    return true;
}

bool CSafeFileWriter::FinishDirect() {
    // A stream, a file rewritten in place or one created directly: what
    // was written is where it belongs once it is on the disk.
    if (m_state != EState::Stream && SysCalls().Fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    const EState state = m_state;
    m_state = EState::Closed;
    if (SysCalls().Close(fd) != 0) {
        const int nErrno = errno;
        m_state = state;
        return Fail(nErrno);
    }
    m_strTempPath.clear();
    if (state == EState::NewFile)
        SyncFolder(m_strFolder);
    return true;
}

bool CSafeFileWriter::Commit() {
    if (m_state == EState::Closed)
        return false;
    if (!Flush())
        return false;
    if (Cancelled())
        return FailWith(kInterrupted);
    if (m_state == EState::InPlace || m_state == EState::NewFile || m_state == EState::Stream)
        return FinishDirect();
    if (!GiveTargetsModeAndOwner(m_fd))
        return false;
    if (SysCalls().Fsync(m_fd) != 0)
        return Fail(errno);
    if (m_state == EState::Unnamed && !LinkUnnamed())
        return false;
    if (m_state == EState::Closed)
        return true; // written straight into the target
    const int fd = m_fd;
    m_fd = -1;
    if (SysCalls().Close(fd) != 0)
        return Fail(errno);
    if (Cancelled())
        return FailWith(kInterrupted);
    if (SysCalls().Rename(m_strTempPath.c_str(), m_strRealPath.c_str()) != 0) {
        const int nErrno = errno;
        // A sticky folder lets only a file's owners replace it, though
        // others may write it: the content is copied into it instead.
        if ((nErrno == EPERM || nErrno == EACCES) && m_bTargetExists)
            return CopyTemporaryIntoTarget();
        return Fail(nErrno);
    }
    m_strTempPath.clear();
    m_state = EState::Closed;
    SyncFolder(m_strFolder);
    return true;
}

bool CSafeFileWriter::CopyTemporaryIntoTarget() {
    int fd = OpenRetrying(m_strTempPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0)
        return Fail(errno);
    CFileHandle temporary(fd);
    if (!WriteTargetFrom(fd, EInPlaceReason::ReplaceRefused))
        return false;
    m_state = EState::Closed;
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& reason) {
    try {
        CSafeFileWriter writer;
        if (writer.Open(path) && writer.Write(content) && writer.Commit())
            return true;
        reason = writer.Reason();
    } catch (const std::bad_alloc&) {
        reason = std::strerror(ENOMEM);
    }
    return false;
}

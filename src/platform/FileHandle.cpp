/*
 * Owns POSIX file descriptors and builds reads and writes on them that go on after short
 * transfers. The open helpers wrap a descriptor in a CFileHandle, which closes it on destruction
 * or reassignment unless Release took it. ReadWholeFileUpTo opens, checks with fstat that the path
 * is a regular file within the size limit, and only then reads, so a too-large file is never read.
 */
#include "platform/FileHandle.h"

#include "platform/SysCalls.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

CFileHandle& CFileHandle::operator=(CFileHandle&& other) noexcept {
    if (this != &other) {
        // The handle's own descriptor is closed before it takes the other's; the self-check keeps
        // a handle from closing the descriptor it is about to keep.
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool CFileHandle::Close() {
    if (m_fd < 0)
        return true;
    int rc = SysCalls().Close(m_fd);
    // The descriptor counts as gone even when close failed, so a later Close or the destructor
    // never closes it a second time.
    m_fd = -1;
    return rc == 0;
}

CFileHandle OpenForReading(const std::string& path) {
    return CFileHandle(RetryOnInterrupt(
        [&] { return SysCalls().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0); }));
}

CFileHandle OpenForReadingAt(int dirFd, const std::string& name) {
    return CFileHandle(RetryOnInterrupt([&] {
        return SysCalls().OpenAt(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    }));
}

CFileHandle OpenDirectory(const std::string& path) {
    // An empty path stands for the root, so "" opens "/".
    const char* dir = path.empty() ? "/" : path.c_str();
    return CFileHandle(RetryOnInterrupt(
        [&] { return SysCalls().Open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); }));
}

ssize_t ReadFully(int fd, char* dest, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            RetryOnInterrupt([&] { return SysCalls().Read(fd, dest + done, count - done); });
        if (got < 0)
            return -1;
        // A read of 0 is the end of the file: the count read so far comes back, which may be less
        // than `count`.
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const char* src, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put =
            RetryOnInterrupt([&] { return SysCalls().Write(fd, src + done, count - done); });
        if (put < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A descriptor someone else made non-blocking (a shared pipe):
                // wait until the reader has made room.
                pollfd wait{fd, POLLOUT, 0};
                // A poll cut short by a signal is not a failure; the loop retries the write either
                // way.
                if (::poll(&wait, 1, -1) < 0 && errno != EINTR)
                    return false;
                continue;
            }
            return false;
        }
        if (put == 0) {
            // No progress and no error would loop for ever.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

EWholeRead ReadWholeFileUpTo(const std::string& path, std::size_t nLimit, std::string& out) {
    out.clear();
    CFileHandle file = OpenForReading(path);
    if (!file.IsOpen())
        return errno == ENOENT ? EWholeRead::Missing : EWholeRead::Failed;
    struct stat st {};
    if (SysCalls().Fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return EWholeRead::Failed;
    // The size is compared before anything is read: with a limit of 100, a file of 101 bytes gives
    // TooLarge and `out` stays empty.
    if (static_cast<std::uint64_t>(st.st_size) > nLimit)
        return EWholeRead::TooLarge;
    out.resize(static_cast<std::size_t>(st.st_size));
    ssize_t got = ReadFully(file.Fd(), out.data(), out.size());
    if (got < 0) {
        out.clear();
        return EWholeRead::Failed;
    }
    // The file may have shrunk since fstat, so `out` keeps only the bytes actually read.
    out.resize(static_cast<std::size_t>(got));
    return EWholeRead::Read;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    // A limit of the largest size_t means no file is TooLarge, so only Read counts as success.
    return ReadWholeFileUpTo(path, static_cast<std::size_t>(-1), out) == EWholeRead::Read;
}

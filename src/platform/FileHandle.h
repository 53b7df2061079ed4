// Owned file descriptors and the whole-file reads built on them.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

// A file descriptor closed when the handle goes away.
class CFileHandle {
  public:
    CFileHandle() = default;
    explicit CFileHandle(int fd) : m_fd(fd) {}
    ~CFileHandle() { Close(); }
    CFileHandle(CFileHandle&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    CFileHandle& operator=(CFileHandle&& other) noexcept;
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Closes the descriptor; returns false when close reported an error.
    bool Close();
    // Hands the descriptor over to the caller; the handle is then closed.
    int Release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

  private:
    int m_fd = -1;
};

// Opens `path` for reading without blocking (a FIFO never waits for a writer)
// and without handing the descriptor to child programs. The handle is closed
// when the open failed.
CFileHandle OpenForReading(const std::string& path);

// Opens `name` in the directory open as `dirFd` the same way; the kernel then
// need not walk the directory's whole path again for each of its files.
CFileHandle OpenForReadingAt(int dirFd, const std::string& name);

// Opens the directory `path` for OpenForReadingAt.
CFileHandle OpenDirectory(const std::string& path);

// Reads up to `count` bytes into `dest`, going on after short reads and EINTR
// until `count` bytes are in or the file ends. Returns the number of bytes read,
// or -1 on a read error.
ssize_t ReadFully(int fd, char* dest, std::size_t count);

// Writes all `count` bytes, going on after short writes and EINTR (a signal
// that arrives meanwhile never cuts the data short) and waiting while a
// non-blocking descriptor is full. Returns false on a write error, with errno
// telling why (EPIPE for a reader that has gone).
bool WriteFully(int fd, const char* src, std::size_t count);

// Reads a whole regular file into `out`. Returns false (and leaves `out` empty)
// when the file is missing, not a regular file, or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& out);

enum class EWholeRead {
    Read,     // `out` holds the file
    Missing,  // there is no file at the path (errno ENOENT)
    TooLarge, // the file holds more than the limit; nothing was read
    Failed,   // not a regular file, or it could not be opened or read
};

// Reads a whole regular file of at most `nLimit` bytes into `out`; a larger
// file is not read at all. `out` is empty unless the result is Read. Throws
// nothing but std::bad_alloc.
EWholeRead ReadWholeFileUpTo(const std::string& path, std::size_t nLimit, std::string& out);

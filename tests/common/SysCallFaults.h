// Faults put into the system-call seam for the life of a CSysCallsOverride
// the test holds: reads interrupted and cut short, a read error part of the
// way through one file, the k-th write failing, and counting the writes an
// operation makes. One file may be singled out by the end of its name, so a
// run's other files are read as usual.
#pragma once

#include "platform/SysCalls.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace faults {

inline std::string g_strFaultyName; // the end of the faulty file's name ("" every file)
inline int g_nFaultyFd = -2;        // its descriptor once opened
inline std::size_t g_nMaxRead = 1;
inline int g_nReadCalls = 0;
inline long long g_nBytesBeforeError = 0;
inline int g_nWritesLeft = 0;
inline int g_nWrites = 0;
inline int g_nErrno = 0;

inline bool IsFaulty(int fd) {
    return g_strFaultyName.empty() || fd == g_nFaultyFd;
}

inline int NoteOpen(const char* name, int fd) {
    const std::string text(name);
    if (fd >= 0 && !g_strFaultyName.empty() && text.size() >= g_strFaultyName.size() &&
        text.compare(text.size() - g_strFaultyName.size(), std::string::npos, g_strFaultyName) == 0)
        g_nFaultyFd = fd;
    else if (fd == g_nFaultyFd)
        g_nFaultyFd = -2; // the faulty file was closed and its number given to another
    return fd;
}

inline int NotingOpen(const char* path, int flags, mode_t mode) {
    return NoteOpen(path, ::open(path, flags, mode));
}

inline int NotingOpenAt(int dirFd, const char* name, int flags, mode_t mode) {
    return NoteOpen(name, ::openat(dirFd, name, flags, mode));
}

// Singles out the file whose name ends with `name` for the read faults.
inline void SingleOut(const std::string& name) {
    g_strFaultyName = name;
    g_nFaultyFd = -2;
    SysCalls().Open = NotingOpen;
    SysCalls().OpenAt = NotingOpenAt;
}

// Every other read fails with EINTR; the others return at most g_nMaxRead bytes.
inline ssize_t ChoppyRead(int fd, void* buf, size_t count) {
    if (!IsFaulty(fd))
        return ::read(fd, buf, count);
    if (++g_nReadCalls % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    return ::read(fd, buf, count < g_nMaxRead ? count : g_nMaxRead);
}

inline void InterruptAndShortenReads(std::size_t nMaxRead) {
    g_nMaxRead = nMaxRead;
    g_nReadCalls = 0;
    SysCalls().Read = ChoppyRead;
}

// Reads give at most g_nBytesBeforeError bytes in all; the read after that
// fails with g_nErrno.
inline ssize_t ReadThenFail(int fd, void* buf, size_t count) {
    if (!IsFaulty(fd))
        return ::read(fd, buf, count);
    if (g_nBytesBeforeError <= 0) {
        errno = g_nErrno;
        return -1;
    }
    if (static_cast<long long>(count) > g_nBytesBeforeError)
        count = static_cast<size_t>(g_nBytesBeforeError);
    const ssize_t got = ::read(fd, buf, count);
    if (got > 0)
        g_nBytesBeforeError -= got;
    return got;
}

inline void FailReadAfter(long long nBytes, int nErrno) {
    g_nBytesBeforeError = nBytes;
    g_nErrno = nErrno;
    SysCalls().Read = ReadThenFail;
}

// The write numbered g_nWritesLeft (from 0) fails with g_nErrno, and so
// does every write after it.
inline ssize_t WriteThenFail(int fd, const void* buf, size_t count) {
    if (g_nWritesLeft-- <= 0) {
        errno = g_nErrno;
        return -1;
    }
    return ::write(fd, buf, count);
}

inline void FailWriteFrom(int nWrite, int nErrno) {
    g_nWritesLeft = nWrite;
    g_nErrno = nErrno;
    SysCalls().Write = WriteThenFail;
}

inline ssize_t CountingWrite(int fd, const void* buf, size_t count) {
    ++g_nWrites;
    return ::write(fd, buf, count);
}

inline void CountWrites() {
    g_nWrites = 0;
    SysCalls().Write = CountingWrite;
}

} // namespace faults

// The thin seam through which the engine reaches the operating system's file
// calls. Tests swap single entries (CSysCallsOverride) to inject faults such as
// EACCES, EINTR, short reads or ENOSPC without a special machine.
#pragma once

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

struct SSysCalls {
    int (*Open)(const char* path, int flags, mode_t mode);
    int (*OpenAt)(int dirFd, const char* name, int flags, mode_t mode);
    int (*Fstat)(int fd, struct stat* st);
    ssize_t (*Read)(int fd, void* buf, size_t count);
    ssize_t (*Write)(int fd, const void* buf, size_t count);
    int (*Fsync)(int fd);
    int (*Close)(int fd);
    int (*Rename)(const char* from, const char* to);
    int (*Unlink)(const char* path);
    DIR* (*OpenDir)(const char* path);
    int (*Mkdir)(const char* path, mode_t mode);
    // Status of `path` itself: a symbolic link is not followed.
    int (*Lstat)(const char* path, struct stat* st);
    ssize_t (*Readlink)(const char* path, char* buf, size_t size);
    int (*Fchmod)(int fd, mode_t mode);
    int (*Fchown)(int fd, uid_t owner, gid_t group);
    int (*Ftruncate)(int fd, off_t length);
    int (*Linkat)(int fromDirFd, const char* from, int toDirFd, const char* to, int flags);
    // Fills `buf` with `count` random bytes; returns how many it filled, or -1.
    ssize_t (*GetRandom)(void* buf, size_t count);
    // Whether this process may access `path` as `mode` (W_OK, ...), checked
    // with its effective user and group; 0 or -1 with errno.
    int (*Access)(const char* path, int mode);
    // The next entry of an open directory listing; nullptr at its end, or
    // nullptr with errno set when the listing failed.
    struct dirent* (*ReadDir)(DIR* dir);
    // Maps memory; MAP_FAILED with errno when there is none.
    void* (*Mmap)(void* addr, size_t length, int prot, int flags, int fd, off_t offset);
};

// Calls `call` again for as long as it fails with EINTR (a signal came before
// it did anything) and returns its last result: every system call of the
// program that may be interrupted goes through here.
template <class TCall> auto RetryOnInterrupt(TCall call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// The table in force. Starts as the real system calls.
SSysCalls& SysCalls();

// Replaces the table for its lifetime and restores the previous one after.
class CSysCallsOverride {
  public:
    CSysCallsOverride() : m_saved(SysCalls()) {}
    ~CSysCallsOverride() { SysCalls() = m_saved; }
    CSysCallsOverride(const CSysCallsOverride&) = delete;
    CSysCallsOverride& operator=(const CSysCallsOverride&) = delete;

  private:
    SSysCalls m_saved;
};

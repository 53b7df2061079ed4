// The thin seam through which the engine reaches the operating system's file
// calls. Tests swap single entries (CSysCallsOverride) to inject faults such as
// EACCES, EINTR, short reads or ENOSPC without a special machine.
#pragma once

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
};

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

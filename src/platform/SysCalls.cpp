#include "platform/SysCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealOpenAt(int dirFd, const char* name, int flags, mode_t mode) { return ::openat(dirFd, name, flags, mode); }
int RealFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
ssize_t RealRead(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }
ssize_t RealWrite(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }
int RealFsync(int fd) { return ::fsync(fd); }
int RealClose(int fd) { return ::close(fd); }
int RealRename(const char* from, const char* to) { return std::rename(from, to); }
int RealUnlink(const char* path) { return ::unlink(path); }
DIR* RealOpenDir(const char* path) { return ::opendir(path); }
int RealMkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

} // namespace

SSysCalls& SysCalls() {
    static SSysCalls table{RealOpen,  RealOpenAt, RealFstat,  RealRead,    RealWrite, RealFsync,
                           RealClose, RealRename, RealUnlink, RealOpenDir, RealMkdir};
    return table;
}

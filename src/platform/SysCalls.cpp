/*
 * Fills the system-call table with plain forwarders to the real POSIX and C library calls. It
 * hands out that one table by reference, so tests can overwrite entries and restore them. No
 * forwarder retries on EINTR; callers wrap calls in RetryOnInterrupt.
 */
#include "platform/SysCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

int RealOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int RealOpenAt(int dirFd, const char* name, int flags, mode_t mode) {
    return ::openat(dirFd, name, flags, mode);
}
int RealFstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
ssize_t RealRead(int fd, void* buf, size_t count) {
    return ::read(fd, buf, count);
}
ssize_t RealWrite(int fd, const void* buf, size_t count) {
    return ::write(fd, buf, count);
}
int RealFsync(int fd) {
    return ::fsync(fd);
}
int RealClose(int fd) {
    return ::close(fd);
}
int RealRename(const char* from, const char* to) {
    // On POSIX, std::rename atomically replaces an existing target, which is what renaming a
    // temporary file over its target needs.
    return std::rename(from, to);
}
int RealUnlink(const char* path) {
    return ::unlink(path);
}
DIR* RealOpenDir(const char* path) {
    return ::opendir(path);
}
int RealMkdir(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}
int RealLstat(const char* path, struct stat* st) {
    return ::lstat(path, st);
}
ssize_t RealReadlink(const char* path, char* buf, size_t size) {
    return ::readlink(path, buf, size);
}
int RealFchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int RealFchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int RealFtruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int RealLinkat(int fromDirFd, const char* from, int toDirFd, const char* to, int flags) {
    return ::linkat(fromDirFd, from, toDirFd, to, flags);
}
ssize_t RealGetRandom(void* buf, size_t count) {
    // GRND_NONBLOCK makes it fail with EAGAIN instead of waiting while the kernel's random pool is
    // not yet ready.
    return ::getrandom(buf, count, GRND_NONBLOCK);
}
int RealAccess(const char* path, int mode) {
    // AT_EACCESS checks with the effective user and group, as the header promises; plain access()
    // would use the real ones.
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

struct dirent* RealReadDir(DIR* dir) {
    return ::readdir(dir);
}
void* RealMmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    return ::mmap(addr, length, prot, flags, fd, offset);
}

} // namespace

SSysCalls& SysCalls() {
    // The initialization is positional, so this order must match the fields of SSysCalls. The
    // static is built once, on first call, and returned by reference so an override can assign
    // over it.
    static SSysCalls table{
        RealOpen,   RealOpenAt,    RealFstat,   RealRead,      RealWrite,  RealFsync,    RealClose,
        RealRename, RealUnlink,    RealOpenDir, RealMkdir,     RealLstat,  RealReadlink, RealFchmod,
        RealFchown, RealFtruncate, RealLinkat,  RealGetRandom, RealAccess, RealReadDir,  RealMmap};
    return table;
}

#include "platform/FileHandle.h"

#include "platform/SysCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

CFileHandle& CFileHandle::operator=(CFileHandle&& other) noexcept {
    if (this != &other) {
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
    m_fd = -1;
    return rc == 0;
}

CFileHandle OpenForReading(const std::string& path) {
    int fd;
    do {
        fd = SysCalls().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    return CFileHandle(fd);
}

CFileHandle OpenForReadingAt(int dirFd, const std::string& name) {
    int fd;
    do {
        fd = SysCalls().OpenAt(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    return CFileHandle(fd);
}

CFileHandle OpenDirectory(const std::string& path) {
    int fd;
    do {
        fd = SysCalls().Open(path.empty() ? "/" : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    return CFileHandle(fd);
}

ssize_t ReadFully(int fd, char* dest, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = SysCalls().Read(fd, dest + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const char* src, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t put = SysCalls().Write(fd, src + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
    CFileHandle file = OpenForReading(path);
    if (!file.IsOpen())
        return false;
    struct stat st {};
    if (SysCalls().Fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    out.resize(static_cast<std::size_t>(st.st_size));
    ssize_t got = ReadFully(file.Fd(), out.data(), out.size());
    if (got < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(got));
    return true;
}

namespace {

std::string TemporaryNameFor(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string& reason) {
    const std::string temp = TemporaryNameFor(path);
    int fd;
    do {
        fd = SysCalls().Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    CFileHandle file(fd);
    bool ok = WriteFully(fd, content.data(), content.size()) && SysCalls().Fsync(fd) == 0;
    int savedErrno = errno;
    if (!file.Close() && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && SysCalls().Rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        reason = std::strerror(savedErrno);
        SysCalls().Unlink(temp.c_str());
    }
    return ok;
}

/*
 * Lists one directory's entries in the order the system gives them, taking each entry's kind from
 * the listing where it can and asking the file system with fstatat only for links and entries of
 * unknown type. The constructor opens the directory and records why an open failed, Next skips "."
 * and ".." and records why a read failed, and the destructor closes what was opened.
 */
#include "platform/DirectoryListing.h"

#include "platform/SysCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

CDirectoryListing::CDirectoryListing(const std::string& path) : m_strPath(path) {
    // errno is cleared first so that a failure that sets no error number still shows as EIO, never
    // as 0.
    errno = 0;
    m_pDir = SysCalls().OpenDir(path.c_str());
    if (m_pDir == nullptr)
        m_nError = errno != 0 ? errno : EIO;
}

CDirectoryListing::~CDirectoryListing() {
    if (m_pDir != nullptr)
        ::closedir(m_pDir);
}

namespace {

EEntryKind KindOfMode(mode_t mode) {
    if (S_ISDIR(mode))
        return EEntryKind::Directory;
    if (S_ISREG(mode))
        return EEntryKind::File;
    return EEntryKind::Other;
}

} // namespace

EEntryKind CDirectoryListing::KindOf(const dirent& ent) const {
    switch (ent.d_type) {
    case DT_DIR:
        return EEntryKind::Directory;
    case DT_REG:
        return EEntryKind::File;
    // Following the link tells a link to a regular file (File) from a dangling link or a link to
    // anything else (Other).
    case DT_LNK: {
        // A link counts as a file only when it leads to a regular file; links
        // to directories are never followed, so the walk cannot loop.
        struct stat st {};
        if (::fstatat(::dirfd(m_pDir), ent.d_name, &st, 0) != 0)
            return EEntryKind::Other;
        return S_ISREG(st.st_mode) ? EEntryKind::File : EEntryKind::Other;
    }
    case DT_UNKNOWN: {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW looks at the entry itself first, so a link is seen as a link and
        // then judged by its target just as a DT_LNK entry is.
        if (::fstatat(::dirfd(m_pDir), ent.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return EEntryKind::Other;
        if (S_ISLNK(st.st_mode)) {
            if (::fstatat(::dirfd(m_pDir), ent.d_name, &st, 0) != 0)
                return EEntryKind::Other;
            return S_ISREG(st.st_mode) ? EEntryKind::File : EEntryKind::Other;
        }
        return KindOfMode(st.st_mode);
    }
    default:
        return EEntryKind::Other;
    }
}

bool CDirectoryListing::Next(SDirEntry& entry) {
    if (m_pDir == nullptr)
        return false;
    const dirent* ent;
    do {
        // readdir leaves errno as it was at the end of a listing, so clearing it here makes
        // Error() 0 there and non-zero only when reading failed.
        errno = 0;
        ent = SysCalls().ReadDir(m_pDir);
        if (ent == nullptr) {
            m_nError = errno;
            return false;
        }
    } while (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0);
    entry.strName = ent->d_name;
    entry.kind = KindOf(*ent);
    return true;
}

// Listing one directory's entries with what the walk needs to know of each,
// taking the entry type from the listing itself and asking the file system
// only for entries whose type it does not give (symbolic links, unknown).
#pragma once

#include <dirent.h>
#include <string>

enum class EEntryKind {
    Directory, // a real directory (never a link to one)
    File,      // a regular file, or a link to one
    Other,     // a link to a directory, a dangling link, a FIFO, socket or device
};

struct SDirEntry {
    std::string strName;
    EEntryKind kind = EEntryKind::Other;
};

class CDirectoryListing {
  public:
    // Opens `path` for listing; IsOpen() tells whether that worked.
    explicit CDirectoryListing(const std::string& path);
    ~CDirectoryListing();
    CDirectoryListing(const CDirectoryListing&) = delete;
    CDirectoryListing& operator=(const CDirectoryListing&) = delete;

    bool IsOpen() const { return m_pDir != nullptr; }
    // The system's error number of a failed open, or of a listing that
    // failed part of the way through (0 while all is well).
    int Error() const { return m_nError; }
    // Fills `entry` with the next entry ("." and ".." are never handed out:
    // they are no entries of the folder). Returns false
    // at the end of the listing, and when reading it failed (Error() then
    // tells why; the entries before the failure were handed out).
    bool Next(SDirEntry& entry);

  private:
    EEntryKind KindOf(const dirent& ent) const;

    DIR* m_pDir = nullptr;
    std::string m_strPath;
    int m_nError = 0;
};

#include "search/DirectoryWalk.h"

#include "platform/Ascii.h"
#include "platform/DirectoryListing.h"
#include "platform/Paths.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace {

int CompareExact(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

CDirectoryWalk::CDirectoryWalk(CListingWriter& listing, CRunReporter& reporter)
    : m_listing(listing), m_reporter(reporter) {}

int CDirectoryWalk::CompareFoundFiles(const CFoundFile& a, const CFoundFile& b) {
    if (int c = CompareAsciiFolded(a.m_strPath, b.m_strPath); c != 0)
        return c;
    if (int c = CompareAsciiFolded(a.m_strLongName, b.m_strLongName); c != 0)
        return c;
    if (int c = CompareExact(a.m_strPath, b.m_strPath); c != 0)
        return c;
    return CompareExact(a.m_strLongName, b.m_strLongName);
}

void CDirectoryWalk::SortFoundFiles() {
    if (m_pFileList->GetCount() < 2)
        return;
    try {
        SortFoundFilesByRank();
    } catch (const std::bad_alloc&) {
        // Without memory for the sort the files keep the walk's order.
        m_reporter.ShowMessage("Out-of-Memory!");
    }
}

void CDirectoryWalk::SortFoundFilesByRank() {
    std::vector<CFoundFile>& files = m_pFileList->Files();
    // The files of one directory share its path: the distinct paths are put
    // in order once, so sorting the files compares a rank instead of whole
    // path strings. The order is exactly that of CompareFoundFiles.
    std::vector<const std::string*> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i == 0 || files[i].m_strPath != files[i - 1].m_strPath)
            paths.push_back(&files[i].m_strPath);
    }
    const auto pathLess = [](const std::string* a, const std::string* b) {
        if (int c = CompareAsciiFolded(*a, *b); c != 0)
            return c < 0;
        return CompareExact(*a, *b) < 0;
    };
    std::sort(paths.begin(), paths.end(), pathLess);
    // The walk lists a directory's files together: one look-up per run of
    // files that share a path.
    std::vector<std::size_t> rank(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0 && files[i].m_strPath == files[i - 1].m_strPath) {
            rank[i] = rank[i - 1];
            continue;
        }
        auto it = std::lower_bound(paths.begin(), paths.end(), &files[i].m_strPath, pathLess);
        rank[i] = static_cast<std::size_t>(it - paths.begin());
    }
    std::vector<std::size_t> order(files.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rank[a] != rank[b])
            return rank[a] < rank[b];
        if (int c = CompareAsciiFolded(files[a].m_strLongName, files[b].m_strLongName); c != 0)
            return c < 0;
        return CompareExact(files[a].m_strLongName, files[b].m_strLongName) < 0;
    });
    std::vector<CFoundFile> sorted;
    sorted.reserve(files.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(files[i]));
    files = std::move(sorted);
}

void CDirectoryWalk::ListDirectory(const std::string& strPath, bool bStartDirectory,
                                   const CFileFilter& filter, bool bSubDirs,
                                   CLeaveOutRules* pRules) {
    // A directory that cannot be listed (no permission, a path longer than
    // the system takes, gone, not a directory) is skipped with a failure
    // line that says why; the walk goes on with the queue. The start
    // directory's error is also kept for the run to tell the user.
    CDirectoryListing listing(strPath);
    if (!listing.IsOpen()) {
        if (bStartDirectory)
            m_nStartDirError = listing.Error();
        m_listing.AddFailure(strPath, "Couldn't Search this directory: " +
                                          std::string(std::strerror(listing.Error())));
    }
    if (pRules != nullptr) {
        pRules->EnterFolder(strPath);
        // The rules may still be reading what Git ignores: the window stays
        // live and a stop is heard meanwhile.
        while (!pRules->IsReady(std::chrono::milliseconds(50))) {
            m_reporter.PumpMessages();
            if (m_reporter.IsAborted()) {
                pRules->Cancel();
                return;
            }
        }
    }
    SDirEntry entry;
    while (listing.Next(entry)) {
        switch (entry.kind) {
        case EEntryKind::Directory: {
            // Folders the walk does not go into are not left out by rules.
            if (pRules != nullptr && bSubDirs ? pRules->LeavesOutFolder(entry.strName)
                                              : entry.strName.starts_with('.'))
                break;
            CMyDirectory& dir = m_pDirList->AddNewDirectory();
            dir.m_strLongName = entry.strName;
            dir.m_strPath = strPath;
            ++m_nDirsExamined;
            break;
        }
        case EEntryKind::File: {
            if (filter.MatchesFilter(entry.strName) &&
                (pRules == nullptr || !pRules->LeavesOutFile(entry.strName))) {
                CFoundFile& file = m_pFileList->AddNewFile();
                file.m_strLongName = entry.strName;
                file.m_strPath = strPath;
                ++m_nFilesMatched;
            }
            if (++m_nFilesExamined % 100 == 0) {
                ShowCounters();
                m_reporter.PumpMessages();
            }
            break;
        }
        case EEntryKind::Other:
            break;
        }
    }
    // A listing that failed part of the way through keeps what it gave and
    // says the directory was not searched whole.
    if (listing.IsOpen() && listing.Error() != 0)
        m_listing.AddFailure(strPath, "Couldn't Search this directory: " +
                                          std::string(std::strerror(listing.Error())));
}

void CDirectoryWalk::ShowCounters() {
    m_reporter.ShowCounters(m_nFilesMatched, m_nFilesExamined, m_nDirsExamined);
}

void CDirectoryWalk::WalkDirectories(const std::string& strStartDir, const CFileFilter& filter,
                                     bool bSubDirs, CStringArray& arrSearchFiles,
                                     CLeaveOutRules* pRules) {
    std::string strPath = strStartDir;
    for (bool bStart = true;; bStart = false) {
        ListDirectory(strPath, bStart, filter, bSubDirs, pRules);
        if (m_reporter.IsAborted()) {
            m_pFileList->DeleteAllFiles();
            return;
        }
        if (!bSubDirs || m_pDirList->IsEmpty())
            break;
        CMyDirectory next = m_pDirList->RemoveHead();
        strPath = JoinPath(next.m_strPath, next.m_strLongName);
    }
    ShowCounters();
    m_reporter.PumpMessages();
    SortFoundFiles();
    if (!m_reporter.IsAborted()) {
        for (const CFoundFile& file : m_pFileList->Files())
            arrSearchFiles.push_back(JoinPath(file.m_strPath, file.m_strLongName));
    }
    m_pFileList->DeleteAllFiles();
}

// The directory walk of a directory-mode run, and its file filter.
#include "search/SearchRun.h"

#include "platform/DirectoryListing.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

char FoldLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(FoldLower(a[i]));
        unsigned char cb = static_cast<unsigned char>(FoldLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareExact(const std::string& a, const std::string& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A name (or pattern) split at its last dot, upper-cased.
struct SBaseExt {
    std::string base;
    std::string ext;
};

SBaseExt SplitUpper(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), FoldUpper);
    std::size_t dot = upper.rfind('.');
    if (dot == std::string::npos)
        return {upper, {}};
    return {upper.substr(0, dot), upper.substr(dot + 1)};
}

// Every position of `pattern` must be "?" or the name's byte there; a "?"
// also admits a position past the end of the name.
bool PositionsAgree(const std::string& pattern, const std::string& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?')
            continue;
        if (i >= name.size() || pattern[i] != name[i])
            return false;
    }
    return true;
}

bool PatternAdmits(const std::string& pattern, const SBaseExt& name) {
    if (pattern == "*.*")
        return true;
    SBaseExt pat = SplitUpper(pattern);
    pat.base = pat.base.substr(0, pat.base.find('*'));
    const std::size_t star = pat.ext.find('*');
    const bool bExtStar = star != std::string::npos;
    pat.ext = pat.ext.substr(0, star);
    if (!PositionsAgree(pat.base, name.base))
        return false;
    if (pat.ext.empty())
        return true;
    if (!PositionsAgree(pat.ext, name.ext))
        return false;
    return bExtStar || name.ext.size() <= pat.ext.size();
}

} // namespace

std::string CSearchRun::JoinPath(const std::string& strPath, const std::string& strName) {
    if (!strPath.empty() && strPath.back() == '/')
        return strPath + strName;
    return strPath + "/" + strName;
}

void CSearchRun::SplitFilter() {
    m_arrPatterns.clear();
    static const char* const kBlanks = " \t\n\v\f\r";
    std::size_t pos = 0;
    while (true) {
        pos = m_strFilter.find_first_not_of(";,", pos);
        if (pos == std::string::npos)
            break;
        std::size_t end = m_strFilter.find_first_of(";,", pos);
        std::string token = m_strFilter.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::size_t first = token.find_first_not_of(kBlanks);
        std::size_t last = token.find_last_not_of(kBlanks);
        m_arrPatterns.push_back(first == std::string::npos ? std::string()
                                                           : token.substr(first, last - first + 1));
        if (end == std::string::npos)
            break;
        pos = end;
    }
}

bool CSearchRun::MatchesFilter(std::string_view strLongName) const {
    // "*.*" admits every name; it needs no look at the name.
    for (const std::string& pattern : m_arrPatterns) {
        if (pattern == "*.*")
            return true;
    }
    const SBaseExt name = SplitUpper(strLongName);
    for (const std::string& pattern : m_arrPatterns) {
        if (PatternAdmits(pattern, name))
            return true;
    }
    return false;
}

int CSearchRun::CompareFoundFiles(const CFoundFile& a, const CFoundFile& b) {
    if (int c = CompareFolded(a.m_strPath, b.m_strPath); c != 0)
        return c;
    if (int c = CompareFolded(a.m_strLongName, b.m_strLongName); c != 0)
        return c;
    if (int c = CompareExact(a.m_strPath, b.m_strPath); c != 0)
        return c;
    return CompareExact(a.m_strLongName, b.m_strLongName);
}

void CSearchRun::SortFoundFiles() {
    if (m_pFileList->GetCount() < 2)
        return;
    try {
        SortFoundFilesByRank();
    } catch (const std::bad_alloc&) {
        // Without memory for the sort the files keep the walk's order.
        m_host.ShowMessage("Out-of-Memory!", EMessageIcon::Exclamation);
    }
}

void CSearchRun::SortFoundFilesByRank() {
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
        if (int c = CompareFolded(*a, *b); c != 0)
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
        if (int c = CompareFolded(files[a].m_strLongName, files[b].m_strLongName); c != 0)
            return c < 0;
        return CompareExact(files[a].m_strLongName, files[b].m_strLongName) < 0;
    });
    std::vector<CFoundFile> sorted;
    sorted.reserve(files.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(files[i]));
    files = std::move(sorted);
}

void CSearchRun::ListDirectory(const std::string& strPath, bool bStartDirectory) {
    // A sub-directory that cannot be listed (no permission, a path longer
    // than the system takes, gone) is skipped with a failure line that says
    // why; the walk goes on with the queue. A start directory that cannot be
    // listed leaves the list empty, as one without files does.
    CDirectoryListing listing(strPath);
    if (!listing.IsOpen() && !bStartDirectory)
        AddFailureFor(strPath, "Couldn't Search this directory: " + std::string(std::strerror(listing.Error())));
    SDirEntry entry;
    while (listing.Next(entry)) {
        switch (entry.kind) {
        case EEntryKind::Directory: {
            if (entry.strName.starts_with('.'))
                break;
            CMyDirectory& dir = m_pDirList->AddNewDirectory();
            dir.m_strLongName = entry.strName;
            dir.m_strPath = strPath;
            ++m_nDirsExamined;
            break;
        }
        case EEntryKind::File: {
            if (MatchesFilter(entry.strName)) {
                CFoundFile& file = m_pFileList->AddNewFile();
                file.m_strLongName = entry.strName;
                file.m_strPath = strPath;
                file.m_dwAttributes = S_IFREG;
                ++m_nFilesMatched;
            }
            if (++m_nFilesExamined % 100 == 0) {
                ShowCounters();
                PumpMessages();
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
        AddFailureFor(strPath, "Couldn't Search this directory: " + std::string(std::strerror(listing.Error())));
}

void CSearchRun::WalkDirectories() {
    SplitFilter();
    std::string strPath = m_strStartDir;
    for (bool bStart = true;; bStart = false) {
        ListDirectory(strPath, bStart);
        if (m_doc.m_bAbort) {
            m_pFileList->DeleteAllFiles();
            return;
        }
        if (!m_bSubDirs || m_pDirList->IsEmpty())
            break;
        CMyDirectory next = m_pDirList->RemoveHead();
        strPath = JoinPath(next.m_strPath, next.m_strLongName);
    }
    ShowCounters();
    PumpMessages();
    SortFoundFiles();
    if (!m_doc.m_bAbort) {
        for (const CFoundFile& file : m_pFileList->Files())
            m_doc.m_arrSearchFiles.push_back(JoinPath(file.m_strPath, file.m_strLongName));
    }
    m_pFileList->DeleteAllFiles();
}

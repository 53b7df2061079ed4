/*
 * Turns file-type entries and typed names into pattern lists, and lists one folder for the Select
 * Files dialog. ReadFolder joins the patterns into one filter string, walks the folder once, sorts
 * sub-folders and matching files with NameLess, then puts ".." in front. SplitPatterns serves both
 * ParseFileType and typed names, and JoinFolderAndName builds the path used to test links. A
 * folder that cannot be opened yields its error number and two empty lists.
 */
#include "ui/SelectFilesFolder.h"

#include "platform/DirectoryListing.h"
#include "search/FileFilter.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

char FoldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// Folds only A-Z, so bytes 128 and up keep their order. A name that is a folded prefix of another
// comes first. Names equal when folded fall back to exact bytes: "Makefile" sorts before
// "makefile" because 'M' is 77 and 'm' is 109.
bool NameLess(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(FoldLower(a[i]));
        const auto cb = static_cast<unsigned char>(FoldLower(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// stat follows the link, so this is true only when the target exists and is a directory. A
// dangling link fails stat and gives false.
bool IsLinkToFolder(const std::string& strPath) {
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::vector<std::string> SplitPatterns(std::string_view strPatterns) {
    std::vector<std::string> patterns;
    static constexpr std::string_view kSeparators = ";, \t";
    std::size_t pos = 0;
    // For "*.c; *.h", the first pass takes "*.c" up to the ";". The next pass skips "; " and takes
    // "*.h", with end at npos so substr keeps the rest. pos then becomes npos and the loop stops.
    // An empty or all-separator string gives no patterns.
    while ((pos = strPatterns.find_first_not_of(kSeparators, pos)) != std::string_view::npos) {
        const std::size_t end = strPatterns.find_first_of(kSeparators, pos);
        patterns.emplace_back(strPatterns.substr(pos, end - pos));
        pos = end;
    }
    return patterns;
}

SFileType ParseFileType(std::string_view strEntry) {
    const std::size_t bar = strEntry.find('|');
    if (bar == std::string_view::npos)
        return {std::string(strEntry), {}};
    return {std::string(strEntry.substr(0, bar)), SplitPatterns(strEntry.substr(bar + 1))};
}

std::string JoinFolderAndName(const std::string& strFolder, const std::string& strName) {
    if (!strFolder.empty() && strFolder.back() == '/')
        return strFolder + strName;
    return strFolder + "/" + strName;
}

SFolderContents ReadFolder(const std::string& strFolder,
                           const std::vector<std::string>& arrPatterns) {
    SFolderContents contents;
    // The patterns hold no separator, so joined with ";" the filter splits
    // them back as they are.
    std::string strFilter;
    for (const std::string& pattern : arrPatterns)
        strFilter += (strFilter.empty() ? "" : ";") + pattern;
    const CFileFilter filter(strFilter);
    CDirectoryListing listing(strFolder);
    // On failure both lists stay empty and no ".." is added.
    if (!listing.IsOpen()) {
        contents.nError = listing.Error();
        return contents;
    }
    SDirEntry entry;
    while (listing.Next(entry)) {
        switch (entry.kind) {
        case EEntryKind::Directory:
            contents.arrFolders.push_back(entry.strName);
            break;
        case EEntryKind::File:
            if (filter.MatchesFilter(entry.strName))
                contents.arrFiles.push_back(entry.strName);
            break;
        case EEntryKind::Other:
            // A link to a folder may be entered; FIFOs, sockets, devices and
            // dangling links are neither folders nor files to search.
            if (IsLinkToFolder(JoinFolderAndName(strFolder, entry.strName)))
                contents.arrFolders.push_back(entry.strName);
            break;
        }
    }
    // Sorting happens before ".." is inserted, so ".." stays first whatever the other names are.
    std::sort(contents.arrFolders.begin(), contents.arrFolders.end(), NameLess);
    std::sort(contents.arrFiles.begin(), contents.arrFiles.end(), NameLess);
    if (strFolder != "/")
        contents.arrFolders.insert(contents.arrFolders.begin(), "..");
    return contents;
}

#include "search/FileScan.h"

#include "match/LiteralFinder.h"
#include "match/PlainMatcher.h"
#include "match/RegExpMatcher.h"
#include "match/WildCardMatcher.h"
#include "platform/Ascii.h"
#include "platform/SysCalls.h"

#include <cstring>

CFileScan::CFileScan(const CLorvaneDoc& doc, CRunListing& listing, CRunReporter& reporter,
                     const CRegExpList* pRegExpList)
    : m_doc(doc), m_listing(listing), m_reporter(reporter), m_pRegExpList(pRegExpList) {}

bool CFileScan::IsSearchableFile(std::string_view strName) {
    const std::size_t dot = strName.rfind('.');
    if (dot == std::string_view::npos)
        return true;
    const std::string_view ext = strName.substr(dot + 1);
    for (const char* refused : {"EXE", "COM", "SYS", "BIN", "OBJ", "DLL"}) {
        if (EqualsAsciiFolded(ext, refused))
            return false;
    }
    return true;
}

CFileHandle CFileScan::OpenSearchFile(const std::string& strDir, const std::string& strName) {
    // Files come directory by directory: the directory stays open for its
    // files, which are opened by name within it.
    if (strDir != m_strDirectory || !m_directory.IsOpen()) {
        m_directory = OpenDirectory(strDir);
        m_strDirectory = strDir;
    }
    if (m_directory.IsOpen() && strName.find('/') == std::string::npos)
        return OpenForReadingAt(m_directory.Fd(), strName);
    return OpenForReading(m_szCurrentFile);
}

int CFileScan::ScanFile(const std::string& strDir, const std::string& strName,
                        const SPreparedFindString& prepared) {
    m_szCurrentFile = strDir + "/" + strName;
    m_listing.SetPendingFile(m_szCurrentFile);
    if (!IsSearchableFile(strName)) {
        AddFailure("Couldn't Search file");
        return 0;
    }
    CFileHandle file = OpenSearchFile(strDir, strName);
    struct stat st {};
    // Only regular files are read: a directory, FIFO or device given as a
    // file cannot be opened as one.
    if (!file.IsOpen() || SysCalls().Fstat(file.Fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        AddFailure("Couldn't Open this file");
        return 0;
    }
    const long long length = st.st_size;
    if (length > kMaxFileSize) {
        AddFailure("File to large, " + std::to_string(kMaxFileSize) + " bytes max size !");
        return 0;
    }
    char* text = m_buffer.Reserve(static_cast<std::size_t>(length) + 2);
    if (text == nullptr) {
        AddFailure("Failed to allocate enough memory to read file!");
        return 0;
    }
    ShowProgress(strName, 0);
    const ssize_t nRead = ReadFully(file.Fd(), text, static_cast<std::size_t>(length));
    if (nRead < 0) {
        AddFailure("Failed to read this file!");
        return 0;
    }
    text[nRead] = '\0';
    text[nRead + 1] = '\0';

    // A text file has a line feed before its first NUL byte.
    const void* firstLineFeed = std::memchr(text, '\n', static_cast<std::size_t>(nRead));
    if (firstLineFeed == nullptr ||
        std::memchr(text, '\0',
                    static_cast<std::size_t>(static_cast<const char*>(firstLineFeed) - text)) !=
            nullptr) {
        AddFailure("Is NOT a text file!");
        return 0;
    }
    return MatchText(strName, text, text + nRead, length, prepared);
}

int CFileScan::MatchText(const std::string& strName, const char* text, const char* end,
                         long long length, const SPreparedFindString& prepared) {
    const std::string_view find = prepared.strBytes;
    SMatchInput input;
    input.strFileName = strName;
    input.pStart = text;
    input.pEnd = end;
    input.strFind = find;
    input.nLength = static_cast<std::size_t>(length);
    input.bMatchCase = m_doc.m_bMatchCase;
    input.nExpandTab = m_doc.m_nExpandTab;

    // A case-sensitive plain search skips the matcher when the Find String
    // does not occur at all.
    if (m_doc.m_bMatchCase && !m_doc.m_bWildCards && !m_doc.m_bRegExp &&
        CLiteralFinder(find, true).Find(text, end, end) == nullptr) {
        AddFailure("No match Found!");
        return 1;
    }
    if (m_doc.m_bWildCards) {
        MatchWildCards(*this, input);
    } else if (m_doc.m_bRegExp) {
        MatchRegExp(*this, input, SRegExpPattern{m_pRegExpList, prepared.bAnchorLineStart});
    } else if (!find.empty()) {
        MatchPlain(*this, input);
    } else {
        AddFailure("No match Found!");
    }
    return 1;
}

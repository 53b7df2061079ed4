/*
 * Holds the steps of a file's scan before the search: opening a list entry, checking that it is a
 * regular file within the size limit, reading it whole into a caller's buffer, and probing the
 * text so that a file that cannot hold a hit comes back as an outcome. The order is Open, then
 * ReadText with its handle, then ProbeText and, for a Perl-compatible pattern, ProbePcreText.
 * CFileReader keeps the last directory open so that files listed together are opened relative to
 * it.
 */
#include "search/FileReader.h"

#include "match/CaseFold.h"
#include "match/LiteralFinder.h"
#include "match/PcreMatcher.h"
#include "platform/Ascii.h"
#include "platform/SysCalls.h"
#include "search/Utf16Text.h"

#include <cerrno>
#include <cstring>

bool IsTextFile(const char* text, std::size_t nRead) {
    // Only the bytes before the first line feed are checked for NUL: a file with no line feed, or
    // "a\0b\n", is not text.
    const void* firstLineFeed = std::memchr(text, '\n', nRead);
    return firstLineFeed != nullptr &&
           std::memchr(text, '\0',
                       static_cast<std::size_t>(static_cast<const char*>(firstLineFeed) - text)) ==
               nullptr;
}

bool FindStringOccurs(std::string_view find, bool bMatchCase, const char* text, const char* end) {
    if (!bMatchCase)
        return FoldedFindMayOccur(find, text, end);
    return CLiteralFinder(find, bMatchCase).Find(text, end, end) != nullptr;
}

EFileRead ProbeText(const SReadProbe& probe, const char* text, std::size_t nRead) {
    // A file in UTF-16 is tested and probed once the run has converted it.
    if (Utf16MarkOf(std::string_view(text, nRead)) != EUtf16Mark::None)
        return EFileRead::Read;
    if (!IsTextFile(text, nRead))
        return EFileRead::NotText;
    if (!probe.strFind.empty() &&
        !FindStringOccurs(probe.strFind, probe.bMatchCase, text, text + nRead))
        return EFileRead::NoMatch;
    return EFileRead::Read;
}

EFileRead ProbePcreText(const SReadProbe& probe, CPcreWorkArea& area, SFileRead& read,
                        const std::function<bool()>& shouldStop) {
    // A file in UTF-16 is probed by nobody: the run searches its conversion.
    if (Utf16MarkOf(std::string_view(read.pText, read.nRead)) != EUtf16Mark::None)
        return EFileRead::Read;
    SPcreHitsAhead hits;
    const EPcreProbe eProbe = FindPcreHitsAhead(*probe.pPcre, area, read.pText, read.nRead, hits,
                                                shouldStop, kMaxPcreHitsAhead);
    if (eProbe == EPcreProbe::NoHit)
        return EFileRead::NoMatch;
    // A limit reached is the scan's to report: it goes on where the search
    // ahead ended.
    read.pcreHits = std::move(hits);
    return EFileRead::Read;
}

bool IsSearchableName(std::string_view strName) {
    const std::size_t dot = strName.rfind('.');
    if (dot == std::string_view::npos)
        return true;
    const std::string_view ext = strName.substr(dot + 1);
    // Only the part after the last dot counts: "tool.exe.txt" is searchable, "lib.Dll" is not, and
    // "a." with its empty extension is.
    for (const char* refused : {"EXE", "COM", "SYS", "BIN", "OBJ", "DLL"}) {
        if (EqualsAsciiFolded(ext, refused))
            return false;
    }
    return true;
}

CFileHandle CFileReader::Open(const std::string& strDir, const std::string& strName,
                              long nMaxFileSize, SFileRead& out) {
    out = SFileRead{};
    // The directory is reopened only when it changes or its last open failed, so consecutive files
    // of one directory share one handle.
    if (strDir != m_strDirectory || !m_directory.IsOpen()) {
        m_directory = OpenDirectory(strDir);
        m_strDirectory = strDir;
    }
    // A name holding "/" is not opened relative to the directory handle; it, and any name whose
    // directory failed to open, uses the joined path.
    CFileHandle file = m_directory.IsOpen() && strName.find('/') == std::string::npos
                           ? OpenForReadingAt(m_directory.Fd(), strName)
                           : OpenForReading(strDir + "/" + strName);
    struct stat st {};
    // Only regular files are read: a directory, FIFO or device given as a
    // file cannot be opened as one.
    bool bRegular = false;
    int nErrno = 0;
    // errno is taken right after the failing call; a file that opens but is not regular is given
    // EISDIR.
    if (!file.IsOpen() || SysCalls().Fstat(file.Fd(), &st) != 0)
        nErrno = errno;
    else if (!S_ISREG(st.st_mode))
        nErrno = EISDIR;
    else
        bRegular = true;
    if (!bRegular) {
        out.eResult = EFileRead::CannotOpen;
        out.nErrno = nErrno;
        return CFileHandle();
    }
    out.nLength = st.st_size;
    if (out.nLength > nMaxFileSize) {
        out.eResult = EFileRead::TooLarge;
        return CFileHandle();
    }
    out.eResult = EFileRead::Read;
    return file;
}

void CFileReader::ReadText(const CFileHandle& file, char* text, SFileRead& out) {
    const ssize_t nRead = ReadFully(file.Fd(), text, static_cast<std::size_t>(out.nLength));
    if (nRead < 0) {
        out.eResult = EFileRead::ReadFailed;
        out.nErrno = errno;
        return;
    }
    out.nRead = static_cast<std::size_t>(nRead);
    // The two NULs follow the bytes actually read, which can be fewer than nLength when the file
    // is shorter than it was at the open.
    text[nRead] = '\0';
    text[nRead + 1] = '\0';
    out.pText = text;
}

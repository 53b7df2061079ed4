// The part of a file's scan that needs the file itself: opening it, the
// regular-file and size checks, and the read. A run does it either in its own
// thread or on reader threads ahead of it (ReadAhead); either way the outcome
// is one SFileRead, which the scan turns into its failure line or matches.
#pragma once

#include "match/PcreMatcher.h"
#include "match/PcrePattern.h"
#include "platform/FileHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

inline constexpr long kMaxFileSize = 22500000; // bytes of the largest file searched

// How the read of one Search File list entry went.
enum class EFileRead {
    Read,       // the text is in memory
    CannotOpen, // it could not be opened, or it is not a regular file
    TooLarge,   // larger than the size limit; nothing was read
    NoMemory,   // no memory for its text
    ReadFailed, // the read reported an error
    NotText,    // read, but it is not a text file (IsTextFile); no text kept
    NoMatch,    // read, and the probe found it holds no hit; no text kept
    ForTheRun,  // opened by a reader, but too large for its share of the read-ahead
                // memory: the run reads it itself; nothing was read
};

struct SFileRead {
    EFileRead eResult = EFileRead::CannotOpen;
    int nErrno = 0;        // the errno of a failed open, fstat or read
    long long nLength = 0; // the size the file had when it was opened
    char* pText = nullptr; // Read: nRead bytes followed by two NUL bytes
    std::size_t nRead = 0;
    // Read: the hits of a Perl-compatible pattern that a reader found, which
    // the scan lists without searching for them again.
    std::optional<SPcreHitsAhead> pcreHits;
};

// A text file has a line feed before its first NUL byte.
bool IsTextFile(const char* text, std::size_t nRead);

// Whether the non-empty `find` occurs in [text, end); ASCII letters agree
// with either case unless `bMatchCase`.
bool FindStringOccurs(std::string_view find, bool bMatchCase, const char* text, const char* end);

// What a reader checks after a read, so that the run gets a file that cannot
// hold a hit as an outcome instead of a text: not a text file, or (with a
// Find String) no occurrence of it, or (with a Perl-compatible pattern) no
// hit; a file with a hit is handed over with the hits found.
struct SReadProbe {
    std::string strFind; // the prepared Find String of a plain search; empty: not looked for
    bool bMatchCase = false;
    // A Perl-compatible search's pattern (shared, so a reader that ends after
    // the run keeps it alive); nullptr: not looked for.
    std::shared_ptr<const CPcrePattern> pPcre;
};

// The probe's outcome for a text just read: NotText, NoMatch, or Read.
EFileRead ProbeText(const SReadProbe& probe, const char* text, std::size_t nRead);

// The most hits a reader keeps for one file: the scan finds any others.
inline constexpr std::size_t kMaxPcreHitsAhead = 4096;

// The Perl-compatible part of the probe, for a text ProbeText let through:
// NoMatch when the pattern has no hit in it; otherwise Read, with
// read.pcreHits set to the hits found (up to kMaxPcreHitsAhead; up to a
// limit reached or the stop). Searches with `area` (the calling thread's,
// made for probe.pPcre), asking `shouldStop` between pieces. Pumps no events.
EFileRead ProbePcreText(const SReadProbe& probe, CPcreWorkArea& area, SFileRead& read,
                        const std::function<bool()>& shouldStop);

// False for names whose extension (after the last dot, any case) is EXE,
// COM, SYS, BIN, OBJ or DLL.
bool IsSearchableName(std::string_view strName);

// Opens and reads the files of a list one after another. Files come directory
// by directory: the directory stays open for its files, which are opened by
// name within it. One reader belongs to one thread.
class CFileReader {
  public:
    // Opens strDir/strName and checks it: sets `out` to CannotOpen or
    // TooLarge (above `nMaxFileSize` bytes) with the file left closed, or
    // leaves it Read with nLength set and returns the open file. Never reads.
    CFileHandle Open(const std::string& strDir, const std::string& strName, long nMaxFileSize,
                     SFileRead& out);
    // Reads the file opened by Open into `text`, which has room for
    // out.nLength + 2 bytes, and ends it with two NUL bytes; sets `out` to
    // ReadFailed when the read reports an error.
    static void ReadText(const CFileHandle& file, char* text, SFileRead& out);

  private:
    CFileHandle m_directory;    // the directory of the files opened last
    std::string m_strDirectory; // its path
};

/*
 * Scans one listed file for the Find String and reports the outcome to the listing. BeginFile
 * records the path and refuses executable names. The file is then read in this thread
 * (ReadAndScan) or taken from a read-ahead reader. CheckOpened and ScanText turn each failed
 * outcome into a failure line. ScanText also converts UTF-16 text and rejects binary text, and
 * MatchText picks the matcher. Every failure line names m_szCurrentFile, so BeginFile must run
 * before any other step.
 */
#include "search/FileScan.h"

#include "match/FoldedMatch.h"
#include "match/PcreMatcher.h"
#include "match/PlainMatcher.h"
#include "match/RegExpMatcher.h"
#include "match/WildCardMatcher.h"
#include "platform/SysCalls.h"
#include "search/Utf16Text.h"

#include <cstring>

CFileScan::CFileScan(const SSearchCriteria& criteria, CListingWriter& listing,
                     CRunReporter& reporter, const CRunState& state, const CRegExpList* pRegExpList,
                     const CPcrePattern* pPcre)
    : m_criteria(criteria), m_listing(listing), m_reporter(reporter), m_state(state),
      m_pRegExpList(pRegExpList), m_pPcre(pPcre) {}

bool CFileScan::IsSearchableFile(std::string_view strName) {
    return IsSearchableName(strName);
}

bool CFileScan::BeginFile(const std::string& strDir, const std::string& strName) {
    // The path is stored and the listing told of the file before the name check, so even a refused
    // name gets a failure line naming it.
    m_szCurrentFile = strDir + "/" + strName;
    m_listing.BeginFile(m_szCurrentFile);
    if (!IsSearchableFile(strName)) {
        AddFailure("Couldn't Search file");
        return false;
    }
    return true;
}

bool CFileScan::CheckOpened(const SFileRead& read) {
    switch (read.eResult) {
    case EFileRead::CannotOpen:
        AddFailure("Couldn't Open this file");
        return false;
    case EFileRead::TooLarge:
        AddFailure("File to large, " + std::to_string(kMaxFileSize) + " bytes max size !");
        return false;
    case EFileRead::NoMemory:
        AddFailure("Failed to allocate enough memory to read file!");
        return false;
    default:
        return true;
    }
}

int CFileScan::ScanFile(const std::string& strDir, const std::string& strName,
                        const SPreparedFindString& prepared) {
    if (!BeginFile(strDir, strName))
        return 0;
    return ReadAndScan(strDir, strName, prepared);
}

int CFileScan::ReadAndScan(const std::string& strDir, const std::string& strName,
                           const SPreparedFindString& prepared) {
    SFileRead read;
    CFileHandle file = m_reader.Open(strDir, strName, kMaxFileSize, read);
    char* text = nullptr;
    if (read.eResult == EFileRead::Read) {
        // Room for the file's bytes plus two more; a failed reservation is recorded as NoMemory so
        // CheckOpened reports it like any other allocation failure, before anything is read.
        text = m_buffer.Reserve(static_cast<std::size_t>(read.nLength) + 2);
        if (text == nullptr)
            read.eResult = EFileRead::NoMemory;
    }
    if (!CheckOpened(read))
        return 0;
    ShowProgress(strName, 0);
    CFileReader::ReadText(file, text, read);
    return ScanText(strName, read, prepared);
}

int CFileScan::ScanFile(CReadAhead& ahead, std::size_t nIndex, const std::string& strDir,
                        const std::string& strName, const SPreparedFindString& prepared) {
    if (!BeginFile(strDir, strName))
        return 0;
    const SFileRead* pRead = nullptr;
    // Polls in kReadAheadWait steps, pumping events between them so an abort can set the stop
    // state; stopping here returns 0 and writes no failure line.
    while ((pRead = ahead.WaitFor(nIndex, kReadAheadWait)) == nullptr) {
        m_reporter.PumpWhileWaiting();
        if (ShouldStop())
            return 0;
    }
    // The reader left this file to the run: it is read here exactly as the one-argument ScanFile
    // reads it, without repeating BeginFile.
    if (pRead->eResult == EFileRead::ForTheRun)
        return ReadAndScan(strDir, strName, prepared);
    if (!CheckOpened(*pRead))
        return 0;
    ShowProgress(strName, 0);
    return ScanText(strName, *pRead, prepared);
}

int CFileScan::ScanText(const std::string& strName, const SFileRead& read,
                        const SPreparedFindString& prepared) {
    // Checked first: a failed read has no text worth converting or testing.
    if (read.eResult == EFileRead::ReadFailed) {
        AddFailure("Failed to read this file!");
        return 0;
    }
    const char* text = read.pText;
    std::size_t nText = read.nRead;
    // A file in UTF-16 with its mark is searched as the UTF-8 it converts to.
    if (read.eResult == EFileRead::Read &&
        Utf16MarkOf(std::string_view(text, nText)) != EUtf16Mark::None) {
        // The worst-case UTF-8 size plus two bytes for the two zero terminators written below.
        char* converted = m_utf16.Reserve(MaxUtf8OfUtf16(nText) + 2);
        if (converted == nullptr) {
            AddFailure("Failed to allocate enough memory to read file!");
            return 0;
        }
        bool bOk = false;
        // nText becomes the converted length and text points into m_utf16, so the later test text
        // == read.pText is false for converted files.
        nText = ConvertUtf16(std::string_view(text, nText), converted, bOk);
        converted[nText] = '\0';
        converted[nText + 1] = '\0';
        text = converted;
    }
    // A reader thread that found the outcome gives it without the text.
    if (read.eResult == EFileRead::NotText ||
        (read.eResult == EFileRead::Read && !IsTextFile(text, nText))) {
        AddFailure("Is NOT a text file!");
        return 0;
    }
    // A reader already found no match: the file counts as searched (returns 1) with its full
    // length, and no matcher runs.
    if (read.eResult == EFileRead::NoMatch) {
        AddFailure(kNoMatchReason);
        m_listing.FileSearched(static_cast<std::size_t>(read.nLength));
        return 1;
    }
    // A reader's hits are offsets into the file's bytes, not into its
    // conversion.
    return MatchText(strName, text, text + nText, read.nLength, prepared,
                     text == read.pText && read.pcreHits ? &*read.pcreHits : nullptr);
}

int CFileScan::MatchText(const std::string& strName, const char* text, const char* end,
                         long long length, const SPreparedFindString& prepared,
                         const SPcreHitsAhead* pPcreHits) {
    const std::string_view find = prepared.strBytes;
    SMatchInput input;
    input.strFileName = strName;
    input.pStart = text;
    input.pEnd = end;
    input.strFind = find;
    input.nLength = static_cast<std::size_t>(length);
    input.bMatchCase = m_criteria.m_bMatchCase;

    // A plain search skips the matcher when the Find String does not occur
    // at all.
    if (m_criteria.IsPlainSearch() && !find.empty() &&
        !FindStringOccurs(find, m_criteria.m_bMatchCase, text, end)) {
        // The cheap occurrence test ends a plain search before any matcher builds line hits.
        AddFailure(kNoMatchReason);
    } else if (m_criteria.IsPcreSearch()) {
        SPcreScanOptions options;
        // Hits a reader found ahead are reused only when they index the same bytes being matched.
        options.pHitsAhead = pPcreHits;
        MatchPcre(*this, input, *m_pPcre, options);
    } else if (m_criteria.m_bRegExp) {
        // The anchor flag comes from the Find String's preparation.
        MatchRegExp(*this, input, SRegExpPattern{m_pRegExpList, prepared.bAnchorLineStart});
    } else if (m_criteria.m_bWildCards || !find.empty()) {
        // Wildcards run even with an empty Find String; m_folded is reused across files for
        // case-folded text.
        MatchPlainOrWildCards(*this, input, m_criteria.m_bWildCards, m_folded);
    } else {
        // An empty Find String with no pattern option matches nothing.
        AddFailure(kNoMatchReason);
    }
    // Counts the bytes actually searched, so a UTF-16 file counts its UTF-8 length, not nLength.
    m_listing.FileSearched(static_cast<std::size_t>(end - text));
    return 1;
}

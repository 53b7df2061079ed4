// What a run shows of itself while it goes: the status texts of the file
// loop and of the directory walk, message boxes, and the pumps that let the
// window's events through. A stop the user asks for at a pump reaches the run
// here: the host's pump says so, and a run that is searching is then aborted.
#pragma once

#include "platform/SearchHost.h"
#include "search/Listing.h"
#include "search/RunState.h"

#include <string>
#include <string_view>

// "3 files and 1 folder": what a walk left out, in words.
std::string LeftOutText(int nFiles, int nFolders);

// What the end of a file loop says in pane 0.
struct SReadyStatus {
    // The hits are counted when the files without a match are not listed
    // (no failure list then says how many files were searched in vain).
    bool bCountHits = false;
    int nHitLines = 0;
    int nFilesWithHits = 0;
    int nFilesLeftOut = 0;
    int nFoldersLeftOut = 0;
};

// "Ready", followed after ": " by the hit count ("14 hit lines in 3 files")
// when it is asked for, and by what the walk left out ("3 files and 1 folder
// left out") when it left anything out, the two joined by "; ".
std::string ReadyText(const SReadyStatus& status);

class CRunReporter {
  public:
    // Reports on the run whose state is `state` and whose listing is
    // `listing` (for its line count).
    CRunReporter(CRunState& state, const CListing& listing, ISearchHost& host);
    CRunReporter(const CRunReporter&) = delete;
    CRunReporter& operator=(const CRunReporter&) = delete;

    // The file loop's position: `nCurrentFile` files of `nSearchFiles` done.
    void SetFilePosition(int nCurrentFile, int nSearchFiles);

    // Status texts of the file loop for the file name part `strName` (any
    // name, "Ready" included) at `nPercent` of the file (below 0: pane 1
    // empty). Pumps (may re-enter).
    void ShowProgress(std::string_view strName, int nPercent);
    // The end of the file loop: pane 0 ReadyText(status) ("Ready" when
    // nothing more is to be said), panes 1 and 2 cleared. Pumps.
    void ShowReady(const SReadyStatus& status = {});
    // Status texts of the directory walk: files matched and examined,
    // directories examined, and the lines stored so far. Does not pump.
    void ShowCounters(int nFilesMatched, int nFilesExamined, int nDirsExamined);
    // A message box with the exclamation icon. May pump (a modal box).
    void ShowMessage(std::string_view text);

    // Lets waiting events through with the wait cursor lifted. When the
    // host's pump says the user asked to stop and the run is searching, the
    // run is aborted from here on. May re-enter.
    void PumpMessages();
    // The pump of a run waiting for a file read ahead: the host's
    // PumpWhileWaiting, with the wait cursor kept. Aborts as PumpMessages
    // does. May re-enter.
    void PumpWhileWaiting();
    // True once the run was aborted.
    bool IsAborted() const { return m_state.IsAborted(); }

  private:
    CRunState& m_state;
    const CListing& m_listing;
    ISearchHost& m_host;
    int m_nCurrentFile = 0;
    int m_nSearchFiles = 0;
};

// The window a search runs in, as the engine sees it. The desktop view, the
// console front end and the tests' recording host implement it; the engine
// never talks to a toolkit directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class EMessageIcon { Exclamation, Stop, Information, Question };

// What the start directory dialog starts with and answers with.
struct SStartDirChoice {
    std::string strStartDir;             // in: the last path; out: the chosen start directory
    std::string strFilter;               // in: the last filter; out: the chosen filter
    bool bSubDirs = false;               // out: search sub-directories too
    std::vector<std::string> arrFilters; // in: the document's filter entries
};

class ISearchHost {
  public:
    virtual ~ISearchHost() = default;

    // Writes the whole text of status pane 0, 1 or 2; shown at once.
    virtual void SetStatusText(int nPane, std::string_view text) = 0;
    // Lets every waiting input and paint event through. Returns true when the
    // user has asked the run to stop (a double-click on the list, Ctrl+C),
    // now or at an earlier pump. May re-enter the engine (another
    // document's whole search can run inside it).
    virtual bool PumpMessages() = 0;
    // Lets events through while the run waits for a file that reader threads
    // are still reading (again every few milliseconds until it is read).
    // Returns what PumpMessages returns; by default it is PumpMessages.
    virtual bool PumpWhileWaiting() { return PumpMessages(); }
    // Shows or lifts the wait cursor.
    virtual void SetWaitCursor(bool bOn) = 0;
    // A modal message box with the caption "Lorvane", an OK button and `icon`.
    virtual void ShowMessage(std::string_view text, EMessageIcon icon) = 0;
    // The start directory could not be listed: says which (`shownPath`, as
    // listings show it) and the system's `reason`. By default a message box.
    virtual void ShowFolderFailure(std::string_view shownPath, std::string_view reason) {
        std::string text = "Couldn't Search this directory:\n";
        text += shownPath;
        text += '\n';
        text += reason;
        ShowMessage(text, EMessageIcon::Exclamation);
    }
    virtual void Beep() = 0;
    // The store line at 0-based `nIndex` has just been appended and belongs to
    // the first Display Frame: put it into the on-screen list.
    virtual void AppendListLine(int nIndex) = 0;
    // Number of lines in one Display Frame.
    virtual int DisplayFrameSize() const = 0;
    // Shows the start directory dialog modally. Returns true when it ended
    // with Start (and `choice` holds the answer), false when it was cancelled.
    // Pumps events.
    virtual bool ShowStartDirDialog(SStartDirChoice& choice) = 0;
    // The active settings file (read by the preference load).
    virtual std::string SettingsFile() const = 0;
    // Writes one setting of the active settings file (a front end that never
    // writes settings ignores it).
    virtual void WriteSetting(std::string_view section, std::string_view key,
                              std::string_view value) = 0;
};

// A host with no window: nothing is shown, no stop is ever asked, no start
// directory is chosen. Hosts that only read or print derive from it and
// override what they keep.
class CSilentSearchHost : public ISearchHost {
  public:
    void SetStatusText(int, std::string_view) override {}
    bool PumpMessages() override { return false; }
    void SetWaitCursor(bool) override {}
    void ShowMessage(std::string_view, EMessageIcon) override {}
    void Beep() override {}
    void AppendListLine(int) override {}
    int DisplayFrameSize() const override { return 32000; }
    bool ShowStartDirDialog(SStartDirChoice&) override { return false; }
    std::string SettingsFile() const override { return {}; }
    void WriteSetting(std::string_view, std::string_view, std::string_view) override {}
};

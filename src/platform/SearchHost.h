// What a search run shows of itself, as the engine sees the window it runs
// in: status texts, rows of the list, message boxes, and the pumps that let
// the window's events (and a user's stop) through. It asks nothing: what a
// run needs to know (its criteria, the start directory) is given to it as a
// value before it starts. The desktop view, the console front end and the
// tests' recording host implement it; the engine never talks to a toolkit
// directly.
#pragma once

#include <string>
#include <string_view>

enum class EMessageIcon { Exclamation, Stop, Information, Question };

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
    // Shows or lifts the wait cursor (a host without one ignores it).
    virtual void SetWaitCursor(bool /*bOn*/) {}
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
    // Sounds the bell (a host without one ignores it).
    virtual void Beep() {}
    // The store line at 0-based `nIndex` has just been appended and belongs to
    // the first Display Frame: put it into the on-screen list (a host without
    // one, which reads the listing from the store, ignores it).
    virtual void AppendListLine(int /*nIndex*/) {}
    // Number of lines in one Display Frame.
    virtual int DisplayFrameSize() const = 0;
};

// A host with no window: nothing is shown, no stop is ever asked. Hosts
// that only read or print derive from it and override what they keep.
class CSilentSearchHost : public ISearchHost {
  public:
    void SetStatusText(int, std::string_view) override {}
    bool PumpMessages() override { return false; }
    void ShowMessage(std::string_view, EMessageIcon) override {}
    int DisplayFrameSize() const override { return 32000; }
};

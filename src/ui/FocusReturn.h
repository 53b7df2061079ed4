// Giving the keyboard focus back when a window closes. Without a window
// manager the system gives it to no window at all when the window that had
// it goes: keys then reach nothing until a click. So a box, a dialog or the
// help window hands it back to the window it came from.
#pragma once

#include <QPointer>
#include <QWidget>

// Activates `owner` when no window of the program is active any more (none,
// or one that is no longer shown). A window the user went to meanwhile
// keeps the focus; a hidden or minimized `owner`, or nullptr, is left alone.
// Does not pump events.
void GiveFocusBack(QWidget* owner);

// Remembers the window a box or dialog belongs to (its parent's window, or
// the window active when it is made) and gives the focus back to it when it
// goes, as GiveFocusBack does.
class CFocusReturn {
  public:
    explicit CFocusReturn(const QWidget* parent);
    ~CFocusReturn();
    CFocusReturn(const CFocusReturn&) = delete;
    CFocusReturn& operator=(const CFocusReturn&) = delete;

    // The window the focus goes back to (its parent's, or the active one).
    static QWidget* OwnerWindow(const QWidget* parent);

  private:
    QPointer<QWidget> m_pOwner;
};

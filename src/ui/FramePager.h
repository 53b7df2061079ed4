// Paging a view through its listing one Display Frame at a time: which
// frame is shown, how many there are, and the frame commands with their
// enable rules (all refused while a frame is built or the view is busy).
#pragma once

#include <functional>

class QWidget;

class CFramePager {
  public:
    // `busy` tells whether the view is busy (a search or frame build pumps
    // events); `show(nFrame, bSelectLast)` builds and shows Display Frame
    // `nFrame`, selecting its last line when asked; `dialogParent` parents
    // the Go To Display Page dialog.
    CFramePager(std::function<bool()> busy, std::function<void(int nFrame, bool bSelectLast)> show,
                QWidget& dialogParent);

    // Next, Previous and Go To Display Page; nothing when refused. Go To
    // pumps events while its dialog is shown; each pumps while the frame is
    // built.
    void OnNextFrame();
    void OnPrevFrame();
    void OnGoToFrame();
    bool CanNextFrame() const;
    bool CanPrevFrame() const;
    bool CanGoToFrame() const;

    int m_nCurrentFrame = 1;
    int m_nFrameCount = 1;
    bool m_bBuildingFrame = false;
    bool m_bFrameBuilt = false;

  private:
    std::function<bool()> m_busy;
    std::function<void(int, bool)> m_show;
    QWidget& m_dialogParent;
};

/*
 * Frame numbers run from 1 to m_nFrameCount, and each Can check gates its command. A command asks
 * the show callback for a frame and never changes m_nCurrentFrame itself.
 */
#include "ui/FramePager.h"

#include "display/DisplayFrames.h"
#include "ui/GoToPageDlg.h"
#include "ui/MessageBox.h"

CFramePager::CFramePager(std::function<bool()> busy,
                         std::function<void(int nFrame, bool bSelectLast)> show,
                         QWidget& dialogParent)
    : m_busy(std::move(busy)), m_show(std::move(show)), m_dialogParent(dialogParent) {}

bool CFramePager::CanNextFrame() const {
    // With 3 frames, Next is allowed from frames 1 and 2 only; with a single frame, all three
    // commands are refused.
    return !m_bBuildingFrame && !m_busy() && m_nFrameCount > 1 && m_nCurrentFrame < m_nFrameCount;
}
bool CFramePager::CanPrevFrame() const {
    return !m_bBuildingFrame && !m_busy() && m_nFrameCount > 1 && m_nCurrentFrame > 1;
}
bool CFramePager::CanGoToFrame() const {
    return !m_bBuildingFrame && !m_busy() && m_nFrameCount > 1;
}

void CFramePager::OnNextFrame() {
    if (CanNextFrame())
        m_show(m_nCurrentFrame + 1, false);
}

void CFramePager::OnPrevFrame() {
    if (CanPrevFrame())
        m_show(m_nCurrentFrame - 1, true);
}

void CFramePager::OnGoToFrame() {
    if (!CanGoToFrame())
        return;
    // The dialog starts on the current frame number; it accepts any integer, and ClampFrame bounds
    // that number by the frame count.
    CGoToPageDlg dialog(m_nCurrentFrame, &m_dialogParent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    // The frame is rebuilt even when it is the one already shown.
    m_show(ClampFrame(dialog.m_nPage, m_nFrameCount), false);
}

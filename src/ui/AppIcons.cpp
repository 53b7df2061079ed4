/*
 * Paints the program's icons with QPainter at several sizes. AppIcon draws a ruled page with a
 * magnifier at 16, 32, 48 and 64 pixels. ToolbarIcon draws one command picture at 16, 24 and 32
 * pixels as the fallback for a theme icon looked up by name. The helpers work in fractions of the
 * side length, so one picture scales to every size, and Canvas gives each drawing a transparent
 * square.
 */
#include "ui/AppIcons.h"

#include "res/resource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(40, 60, 90);
const QColor kPaper(250, 250, 245);
const QColor kAccent(200, 50, 40);

QPixmap Canvas(int size) {
    QPixmap pixmap(size, size);
    // Without this fill a new pixmap's contents are undefined; transparent corners let the
    // background show around the shapes.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void DrawPage(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(QPen(kInk.lighter(150), 1.0));
    // Rules start a quarter down and step a fifth of the height, stopping 2 pixels above the
    // bottom. For the 32-pixel New page (top 3.2, height 25.6) they fall at 9.6, 14.72, 19.84 and
    // 24.96; 30.08 is past 26.8.
    for (qreal y = r.top() + r.height() * 0.25; y < r.bottom() - 2; y += r.height() * 0.2)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void DrawArrow(QPainter& p, int size, bool bRight) {
    QPainterPath path;
    const qreal s = size;
    // The right arrow has its tip at 0.8 of the side and its back at 0.25. The left arrow mirrors
    // it, with its tip at 0.2 and its back at 0.75.
    if (bRight) {
        path.moveTo(s * 0.25, s * 0.2);
        path.lineTo(s * 0.8, s * 0.5);
        path.lineTo(s * 0.25, s * 0.8);
    } else {
        path.moveTo(s * 0.75, s * 0.2);
        path.lineTo(s * 0.2, s * 0.5);
        path.lineTo(s * 0.75, s * 0.8);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(path);
}

QPixmap DrawCommand(int nCommand, int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    switch (nCommand) {
    case ID_FILE_NEW:
        DrawPage(p, QRectF(s * 0.2, s * 0.1, s * 0.6, s * 0.8));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(s * 0.65, s * 0.05), QPointF(s * 0.65, s * 0.35));
        p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.8, s * 0.2));
        break;
    case ID_FILE_OPEN:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(230, 190, 90));
        p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.55));
        p.drawRect(QRectF(s * 0.1, s * 0.2, s * 0.35, s * 0.12));
        break;
    case ID_FILE_SAVE:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(90, 120, 180));
        p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        p.setBrush(kPaper);
        p.drawRect(QRectF(s * 0.3, s * 0.12, s * 0.4, s * 0.3));
        break;
    case ID_FILE_PRINT:
        DrawPage(p, QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.4));
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(s * 0.1, s * 0.45, s * 0.8, s * 0.35));
        break;
    case ID_NEXT_FRAME:
        DrawArrow(p, size, true);
        break;
    case ID_PREV_FRAME:
        DrawArrow(p, size, false);
        break;
    case ID_GOTO_PAGE:
        DrawPage(p, QRectF(s * 0.1, s * 0.1, s * 0.55, s * 0.8));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(s * 0.45, s * 0.5), QPointF(s * 0.9, s * 0.5));
        p.drawLine(QPointF(s * 0.75, s * 0.35), QPointF(s * 0.9, s * 0.5));
        p.drawLine(QPointF(s * 0.75, s * 0.65), QPointF(s * 0.9, s * 0.5));
        break;
    case ID_CLOSE_ALL:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(s * 0.25, s * 0.1, s * 0.65, s * 0.55));
        p.drawRect(QRectF(s * 0.1, s * 0.3, s * 0.65, s * 0.6));
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(s * 0.25, s * 0.45), QPointF(s * 0.6, s * 0.8));
        p.drawLine(QPointF(s * 0.6, s * 0.45), QPointF(s * 0.25, s * 0.8));
        break;
    // Contents and any command not listed above share the help picture, so every command gets some
    // drawing.
    case ID_HELP_CONTENTS:
    default:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(90, 140, 210));
        p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(s * 0.5, s * 0.45), QPointF(s * 0.5, s * 0.75));
        p.drawPoint(QPointF(s * 0.5, s * 0.3));
        break;
    }
    return pixmap;
}

const char* ThemeName(int nCommand) {
    switch (nCommand) {
    case ID_FILE_NEW:
        return "document-new";
    case ID_FILE_OPEN:
        return "document-open";
    case ID_FILE_SAVE:
        return "document-save";
    case ID_FILE_PRINT:
        return "document-print";
    case ID_NEXT_FRAME:
        return "go-next";
    case ID_PREV_FRAME:
        return "go-previous";
    case ID_GOTO_PAGE:
        return "go-jump";
    case ID_CLOSE_ALL:
        return "window-close";
    case ID_HELP_CONTENTS:
        return "help-contents";
    default:
        return "";
    }
}

} // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap = Canvas(size);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        DrawPage(p, QRectF(s * 0.08, s * 0.05, s * 0.62, s * 0.82));
        // The pen width grows with the size but never drops below 1.5. At 16 pixels, 16/12 ≈ 1.33
        // is raised to 1.5; at 64 pixels it is about 5.33.
        p.setPen(QPen(kAccent, std::max(1.5, s / 12)));
        // A white of alpha 120 fills the lens, so the page rules show through it faintly.
        p.setBrush(QColor(255, 255, 255, 120));
        p.drawEllipse(QRectF(s * 0.38, s * 0.38, s * 0.4, s * 0.4));
        // The handle starts about on the lens rim (0.72 lies 0.14 from the centre 0.58 on each
        // axis, about 0.2 across, which is the radius) and runs to the corner.
        p.drawLine(QPointF(s * 0.72, s * 0.72), QPointF(s * 0.94, s * 0.94));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon ToolbarIcon(int nCommand) {
    QIcon fallback;
    for (int size : {16, 24, 32})
        fallback.addPixmap(DrawCommand(nCommand, size));
    // The desktop theme's icon of that name wins where one exists; otherwise the drawn sizes are
    // used.
    return QIcon::fromTheme(QString::fromLatin1(ThemeName(nCommand)), fallback);
}

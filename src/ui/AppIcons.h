// The program's icons: the application icon and the toolbar's, taken from
// the desktop's icon theme where it has them and drawn here where it does
// not, so a button is never blank.
#pragma once

#include <QIcon>

// The application icon (a magnifier over lines of text).
QIcon AppIcon();

// The toolbar icon of command `nCommand` (New, Open, Save, Print, Next and
// Previous Display Frame, Go To Display Page, Close All, Contents).
QIcon ToolbarIcon(int nCommand);

// The font the results lists are drawn in: the application's font, or with
// View > "Fixed-Pitch Font" the system's fixed-pitch font. The choice is
// kept in the settings file ("FixedPitchFont" under "Preferences", off
// unless set) and holds for every window.
#pragma once

#include <QFont>
#include <string>

class QMdiArea;

// Whether the settings file at `strSettingsFile` asks for the fixed-pitch
// font (a value beginning with "1"). A missing file or key: false. Does not
// pump events.
bool ReadFixedPitchFont(const std::string& strSettingsFile);
// Remembers the choice there ("1" or "0"); false when the file could not be
// written. Does not pump events.
bool WriteFixedPitchFont(const std::string& strSettingsFile, bool bFixedPitch);

// The listing font: the system's fixed-pitch font when `bFixedPitch`, else
// `proportional`.
QFont ListingFontOf(bool bFixedPitch, const QFont& proportional);

// Gives the view of every window in `area` the choice `bFixedPitch`.
void ApplyFixedPitchFont(QMdiArea& area, bool bFixedPitch);

/*
 * Reads, writes and applies the fixed-pitch choice for the listing font. The choice is stored
 * under one section and key of the settings file. ApplyFixedPitchFont hands it to the view of each
 * child frame in an MDI area.
 */
#include "ui/ListingFont.h"

#include "platform/ProfileFile.h"
#include "ui/ChildFrame.h"
#include "ui/LorvaneView.h"

#include <QFontDatabase>
#include <QMdiArea>

namespace {

constexpr const char* kSection = "Preferences";
constexpr const char* kKey = "FixedPitchFont";

} // namespace

bool ReadFixedPitchFont(const std::string& strSettingsFile) {
    // Only the first character counts: "1" or "10" reads as on, and "" or "0" as off.
    return GetPrivateProfileStringA(kSection, kKey, "", strSettingsFile).starts_with('1');
}

bool WriteFixedPitchFont(const std::string& strSettingsFile, bool bFixedPitch) {
    return WritePrivateProfileStringA(kSection, kKey, bFixedPitch ? "1" : "0", strSettingsFile);
}

QFont ListingFontOf(bool bFixedPitch, const QFont& proportional) {
    return bFixedPitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : proportional;
}

void ApplyFixedPitchFont(QMdiArea& area, bool bFixedPitch) {
    for (QMdiSubWindow* window : area.subWindowList()) {
        // Subwindows that are not a CChildFrame are passed over.
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            frame->View()->SetFixedPitchFont(bFixedPitch);
    }
}

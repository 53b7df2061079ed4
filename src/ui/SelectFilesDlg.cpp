#include "ui/SelectFilesDlg.h"

CSelectFilesDlg::CSelectFilesDlg(CLorvaneDoc&, QWidget* parent) : QDialog(parent) {}
CSelectFilesDlg::~CSelectFilesDlg() = default;
void CSelectFilesDlg::SetInitialDirectory(const QString&) {}
void CSelectFilesDlg::SetFileTypes(const CStringArray&, int) {}
int CSelectFilesDlg::FileTypeIndex() const {
    return 1;
}

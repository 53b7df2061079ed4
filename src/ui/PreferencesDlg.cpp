#include "ui/PreferencesDlg.h"

CPreferencesDlg::CPreferencesDlg(CLorvaneDoc&, std::string, QWidget* parent) : QDialog(parent) {}
CPreferencesDlg::~CPreferencesDlg() = default;

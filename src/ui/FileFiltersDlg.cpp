#include "ui/FileFiltersDlg.h"

CFileFiltersDlg::CFileFiltersDlg(CLorvaneDoc&, std::string, QWidget* parent) : QDialog(parent) {}
CFileFiltersDlg::~CFileFiltersDlg() = default;

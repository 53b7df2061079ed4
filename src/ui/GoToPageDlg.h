// "Go to Display Page": the number of the Display Frame to show.
#pragma once

#include <QDialog>

class QLineEdit;

class CGoToPageDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CGoToPageDlg(int nPage, QWidget* parent = nullptr);

    int m_nPage;

    // OK: takes the typed number (any integer; the caller clamps it) or
    // refuses text that is not one with "Please enter an integer.".
    void OnOk();

  private:
    QLineEdit* m_pPage;
};

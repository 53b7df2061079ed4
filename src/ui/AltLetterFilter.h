// Keeps Alt+letter out of text fields. Alt with a letter is a mnemonic: when
// no enabled button or label answers it (a disabled button's letter, a letter
// no label carries), the key would reach the focused field and be typed
// there. Installed on the application while a dialog is open, it drops such
// keys in text fields (line edits, editable combo boxes, spin boxes, text
// editors); mnemonics that do answer never reach it, and other widgets (menus
// that take Alt+letter as their own mnemonic) get their keys as before.
#pragma once

#include <QObject>

class CAltLetterFilter : public QObject {
    Q_OBJECT
  public:
    // Installs itself on the application; it is taken off when destroyed.
    explicit CAltLetterFilter(QObject* parent = nullptr);
    ~CAltLetterFilter() override;
    CAltLetterFilter(const CAltLetterFilter&) = delete;
    CAltLetterFilter& operator=(const CAltLetterFilter&) = delete;

    // Whether `event` for `watched` is an Alt+letter that a text field would
    // type: a key press with Alt (without Ctrl or Meta) that carries
    // printable text, for a widget that takes typed text.
    static bool IsAltLetterForTextField(QObject* watched, QEvent* event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Registry of the UI test classes run by UiTestMain.
#pragma once

#include "ui/MessageBox.h"

#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

using UiTestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<UiTestFactory>& UiTestRegistry() {
    static std::vector<UiTestFactory> registry;
    return registry;
}

template <class T> struct SUiTestRegistration {
    SUiTestRegistration() { UiTestRegistry().push_back([] { return std::make_unique<T>(); }); }
};

#define REGISTER_UI_TEST(Class) static SUiTestRegistration<Class> s_registration##Class

// What every UI test starts from: a settings folder of its own
// ($XDG_CONFIG_HOME), message boxes recorded instead of shown, and every
// dialog cancelled unless the test sets a hook of its own.
class CUiSandbox {
  public:
    CUiSandbox() {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        SetMessageBoxHook([this](const QString& text, EMessageIcon) { m_arrMessages.append(text); });
        SetDialogHook([](QDialog&) { return int(QDialog::Rejected); });
    }
    ~CUiSandbox() {
        SetMessageBoxHook(nullptr);
        SetDialogHook(nullptr);
    }
    CUiSandbox(const CUiSandbox&) = delete;
    CUiSandbox& operator=(const CUiSandbox&) = delete;

    QString Path() const { return m_dir.path(); }
    // The default settings file.
    std::string Ini(const char* name = "lorvane.ini") const {
        return (m_dir.path() + "/lorvane/" + name).toStdString();
    }
    QStringList m_arrMessages;

  private:
    QTemporaryDir m_dir;
};

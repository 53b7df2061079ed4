// Registry of the UI test classes run by UiTestMain.
#pragma once

#include "platform/ProgramStart.h"
#include "search/LorvaneDoc.h"
#include "ui/DocManager.h"
#include "ui/ListingModel.h"
#include "ui/LorvaneApp.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "ui/StartDirFilterDlg.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using UiTestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<UiTestFactory>& UiTestRegistry() {
    static std::vector<UiTestFactory> registry;
    return registry;
}

template <class T> struct SUiTestRegistration {
    SUiTestRegistration() {
        UiTestRegistry().push_back([] { return std::make_unique<T>(); });
    }
};

#define REGISTER_UI_TEST(Class) static SUiTestRegistration<Class> s_registration##Class

// What every UI test starts from: a settings folder of its own
// ($XDG_CONFIG_HOME), message boxes recorded instead of shown, and every
// dialog cancelled unless the test sets a hook of its own.
class CUiSandbox {
  public:
    CUiSandbox() {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        SetMessageBoxHook(
            [this](const QString& text, EMessageIcon) { m_arrMessages.append(text); });
        SetDialogHook([](QDialog&) { return int(QDialog::Rejected); });
        SetBeepHook([this] { ++m_nBeeps; });
        SetProgramStartHook([this](const std::vector<std::string>& argv) {
            m_arrStarted.push_back(argv);
            return m_nStartError;
        });
    }
    ~CUiSandbox() {
        SetMessageBoxHook(nullptr);
        SetDialogHook(nullptr);
        SetBeepHook(nullptr);
        SetProgramStartHook(nullptr);
    }
    CUiSandbox(const CUiSandbox&) = delete;
    CUiSandbox& operator=(const CUiSandbox&) = delete;

    QString Path() const { return m_dir.path(); }
    // A new document with its preference load done from the default
    // settings file, started in this folder.
    std::unique_ptr<CLorvaneDoc> NewDoc() const {
        auto doc = std::make_unique<CLorvaneDoc>();
        doc->OnNewDocument(Ini(), Path().toStdString());
        return doc;
    }
    // The default settings file.
    std::string Ini(const char* name = "lorvane.ini") const {
        return (m_dir.path() + "/lorvane/" + name).toStdString();
    }
    QStringList m_arrMessages;
    int m_nBeeps = 0;
    std::vector<std::vector<std::string>> m_arrStarted; // programs started, as their words
    int m_nStartError = 0; // what a start reports: 0 (started) or the errno of its failure

  private:
    QTemporaryDir m_dir;
};

// The child of `parent` named `name`; the test ends when there is none.
template <class T> T* Child(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no widget %s", name);
    return child;
}

// Writes `content` to `path`, making its folders.
inline void WriteTestFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
}

// Makes `doc` say that a search of it is going (as a run between its header
// and its closing lines does), or no longer.
inline void FakeSearching(CLorvaneDoc& doc, bool bOn) {
    static CRunState searching;
    searching.SetSearching(true);
    doc.SetRunState(bOn ? &searching : nullptr);
}

// What a directory search of `doc` gives the start directory dialog.
inline SStartDirChoice StartChoice(const CLorvaneDoc& doc) {
    return StartDirChoiceOf(doc.m_prefs);
}

// When `dialog` is the criteria dialog: types `lorvane`, chooses "By
// Directory and Filter" and presses Begin, and returns the dialog's result;
// -1 for any other dialog.
inline int AnswerCriteriaDialog(QDialog& dialog, const QString& lorvane) {
    if (dialog.objectName() != QStringLiteral("IDD_SEARCH_CRITERIA"))
        return -1;
    Child<QComboBox>(dialog, "IDC_FIND_STRING")->setEditText(lorvane);
    Child<QCheckBox>(dialog, "IDC_BY_DIRECTORY")->click();
    Child<QPushButton>(dialog, "IDC_BEGIN")->click();
    return dialog.result();
}

// What a user gives the start directory dialog: the start directory and the
// filter (sub-directories on); the exclusions and the two check boxes only
// when set, else as the dialog offers them.
struct SStartDirAnswer {
    QString strDir;
    QString strFilter = QStringLiteral("*.*");
    std::optional<QString> strExclude;
    std::optional<bool> bGitIgnore;
    std::optional<bool> bHidden;
};

// When `dialog` is the start directory dialog: gives it `answer` and presses
// Start, and returns the dialog's result; -1 for any other dialog.
inline int AnswerStartDirDialog(QDialog& dialog, const SStartDirAnswer& answer) {
    if (dialog.objectName() != QStringLiteral("IDD_START_DIR_FILTER"))
        return -1;
    Child<QLineEdit>(dialog, "IDC_START_DIR")->setText(answer.strDir);
    Child<QComboBox>(dialog, "IDC_FILTER")->setEditText(answer.strFilter);
    if (answer.strExclude)
        Child<QComboBox>(dialog, "IDC_EXCLUDE")->setEditText(*answer.strExclude);
    if (answer.bGitIgnore)
        Child<QCheckBox>(dialog, "IDC_GIT_IGNORE")->setChecked(*answer.bGitIgnore);
    if (answer.bHidden)
        Child<QCheckBox>(dialog, "IDC_HIDDEN")->setChecked(*answer.bHidden);
    Child<QPushButton>(dialog, "IDC_START")->click();
    return dialog.result();
}

// As above with `dir` and `filter`, the rest as the dialog offers it.
inline int AnswerStartDirDialog(QDialog& dialog, const QString& dir, const QString& filter) {
    return AnswerStartDirDialog(dialog, SStartDirAnswer{dir, filter, {}, {}, {}});
}

// Answers the dialogs of a directory search as a user would: the criteria
// dialog gets `lorvane`, the start directory dialog `answer`; any other
// dialog is cancelled.
inline void AnswerSearchDialogs(const QString& lorvane, const SStartDirAnswer& answer) {
    SetDialogHook([=](QDialog& dialog) {
        int result = AnswerCriteriaDialog(dialog, lorvane);
        if (result < 0)
            result = AnswerStartDirDialog(dialog, answer);
        return result < 0 ? int(QDialog::Rejected) : result;
    });
}

// As above with the start directory `dir` and `filter`.
inline void AnswerSearchDialogs(const QString& lorvane, const QString& dir,
                                const QString& filter = QStringLiteral("*.*")) {
    AnswerSearchDialogs(lorvane, SStartDirAnswer{dir, filter, {}, {}, {}});
}

// Starts `app` as a user starts the program (its first window opens its
// search dialogs, answered by the hook the test set) and waits up to 10 s for
// that search to end; returns the first window's document, or null when the
// program did not start or the search did not end in time.
inline CLorvaneDocument* StartAndSearch(CLorvaneApp& app) {
    if (!app.InitInstance({}))
        return nullptr;
    CLorvaneDocument* document = app.MainFrame()->Docs().Document(0);
    const bool bEnded = QTest::qWaitFor(
        [document] { return document->Doc().m_bStarted && !document->IsBusy(); }, 10000);
    return bEnded ? document : nullptr;
}

// The row of `view`'s list showing the first listing line equal to `text`;
// a test without it ends there.
inline QModelIndex RowOf(const CLorvaneView& view, const QString& text) {
    CListingModel* model = view.Model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row).data().toString() == text)
            return model->index(row);
    }
    qFatal("no row %s", qPrintable(text));
}

#include "ui/HelpWindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

CHelpWindow*& TheWindow() {
    static CHelpWindow* window = nullptr;
    return window;
}

} // namespace

CHelpWindow::CHelpWindow() : QWidget(nullptr, Qt::Window), m_pBrowser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Lorvane Help"));
    setAttribute(Qt::WA_QuitOnClose, false);
    m_pBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    m_pBrowser->setSearchPaths({QStringLiteral(":/help")});
    // One style sheet for all pages.
    QFile css(QStringLiteral(":/help/help.css"));
    if (css.open(QIODevice::ReadOnly))
        m_pBrowser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    resize(640, 560);
}

CHelpWindow* CHelpWindow::Instance() { return TheWindow(); }

void CHelpWindow::ShowTopic(int nTopic) {
    if (TheWindow() == nullptr)
        TheWindow() = new CHelpWindow();
    TheWindow()->Show(nTopic);
}

void CHelpWindow::Show(int nTopic) {
    m_nTopic = nTopic;
    m_pBrowser->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(nTopic)));
    show();
    raise();
    activateWindow();
}

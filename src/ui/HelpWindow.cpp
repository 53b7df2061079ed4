/*
 * Keeps a single help window, made on the first ShowTopic and reused afterwards, so the browser
 * history grows across calls. Pages come from the resource folder :/help and are named after topic
 * numbers. OnSourceChanged keeps m_nTopic in step with whatever page the browser shows. Show
 * records the window the user came from, and hideEvent hands the focus back to it.
 */
#include "ui/HelpWindow.h"

#include "ui/FocusReturn.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A function-local static: the one pointer shared by ShowTopic, Instance and the destructor, which
// clears it so Instance never returns a deleted window.
CHelpWindow*& TheWindow() {
    static CHelpWindow* window = nullptr;
    return window;
}

} // namespace

CHelpWindow::CHelpWindow()
    : QWidget(nullptr, Qt::Window), m_pBrowser(new QTextBrowser(this)),
      m_pBack(new QPushButton(QStringLiteral("&Back"), this)),
      m_pForward(new QPushButton(QStringLiteral("&Forward"), this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Lorvane Help"));
    // The help window takes no part in quitting, so the program can end while help is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_pBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Relative links and images in the pages resolve under :/help.
    m_pBrowser->setSearchPaths({QStringLiteral(":/help")});
    // One style sheet for all pages.
    QFile css(QStringLiteral(":/help/help.css"));
    // If the style sheet cannot be opened, the pages keep the browser's default look.
    if (css.open(QIODevice::ReadOnly))
        m_pBrowser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    m_pBack->setObjectName(QStringLiteral("HelpBack"));
    m_pForward->setObjectName(QStringLiteral("HelpForward"));
    // Both buttons start disabled until the browser reports history to walk. Neither is
    // auto-default, so Enter does not press them.
    for (QPushButton* button : {m_pBack, m_pForward}) {
        button->setAutoDefault(false);
        button->setEnabled(false);
    }
    m_pBack->setToolTip(QStringLiteral("Back to the page shown before (Alt+Left)"));
    m_pForward->setToolTip(QStringLiteral("Forward to the next page (Alt+Right)"));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    buttons->addWidget(m_pBack);
    buttons->addWidget(m_pForward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_pBrowser);
    setTabOrder(m_pBrowser, m_pBack);
    setTabOrder(m_pBack, m_pForward);
    m_pBrowser->setFocus();
    resize(640, 560);

    connect(m_pBack, &QPushButton::clicked, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QPushButton::clicked, m_pBrowser, &QTextBrowser::forward);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QPushButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QPushButton::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHelpWindow::OnSourceChanged);
}

CHelpWindow::~CHelpWindow() {
    if (TheWindow() == this)
        TheWindow() = nullptr;
}

CHelpWindow* CHelpWindow::Instance() {
    return TheWindow();
}

void CHelpWindow::ShowTopic(int nTopic) {
    if (TheWindow() == nullptr)
        TheWindow() = new CHelpWindow();
    TheWindow()->Show(nTopic);
}

void CHelpWindow::Show(int nTopic) {
    // Topic 1501 loads qrc:/help/1501.html.
    m_pBrowser->setSource(QUrl(QStringLiteral("qrc:/help/%1.html").arg(nTopic)));
    m_nTopic = nTopic;
    // The opener changes only when another window is active; showing a topic from help itself
    // keeps the earlier opener.
    if (QWidget* active = QApplication::activeWindow(); active != nullptr && active != this)
        m_pOpener = active;
    show();
    raise();
    activateWindow();
}

void CHelpWindow::OnSourceChanged(const QUrl& source) {
    // Each page is named after its topic number ("1501.html").
    bool bNumber = false;
    // The complete base name of /help/1501.html is 1501; a page with any other name leaves
    // m_nTopic as it was.
    const int nTopic = QFileInfo(source.path()).completeBaseName().toInt(&bNumber);
    if (bNumber)
        m_nTopic = nTopic;
}

void CHelpWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only a hide the program asked for, such as close(), returns the focus; a hide coming from
    // the window system does not.
    if (!event->spontaneous())
        GiveFocusBack(m_pOpener.data());
}

void CHelpWindow::keyPressEvent(QKeyEvent* event) {
    // Only a plain Escape closes the window; Escape with a modifier goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    // The browser takes these keys itself when it has the focus; here they
    // also work from the buttons.
    if (event->matches(QKeySequence::Back)) {
        m_pBrowser->backward();
        return;
    }
    if (event->matches(QKeySequence::Forward)) {
        m_pBrowser->forward();
        return;
    }
    QWidget::keyPressEvent(event);
}

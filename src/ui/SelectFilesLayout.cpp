// The Select Files dialog's widgets, their places and their connections.
#include "res/resource.h"
#include "ui/HelpWindow.h"
#include "ui/Named.h"
#include "ui/SelectFilesDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Every child is created with the dialog as parent, so Qt deletes them with it. OK, Cancel and
// Help are kept in no member and are reached only through the connections made below.
void CSelectFilesDlg::BuildLayout() {
    // Created in the order the Tab key visits them.
    m_pFileName = Named(new QLineEdit(this), "IDC_FILE_NAME");
    m_pFileList = Named(new QListWidget(this), "IDC_FILE_LIST");
    m_pFileAll = Named(new QPushButton(QStringLiteral("&All"), this), "IDC_FILE_ALL");
    m_pFileClear = Named(new QPushButton(QStringLiteral("&Clear"), this), "IDC_FILE_CLEAR");
    m_pAdd = Named(new QPushButton(QStringLiteral("A&dd"), this), "IDC_ADD");
    m_pDirPath = Named(new QLineEdit(this), "IDC_DIR_PATH");
    m_pDirList = Named(new QListWidget(this), "IDC_DIR_LIST");
    m_pFileType = Named(new QComboBox(this), "IDC_FILE_TYPE");
    m_pSearchList = Named(new QListWidget(this), "IDC_SEARCH_LIST");
    m_pRemove = Named(new QPushButton(QStringLiteral("Re&move"), this), "IDC_REMOVE");
    m_pSearchClear = Named(new QPushButton(QStringLiteral("&Clear"), this), "IDC_SEARCH_CLEAR");
    m_pSearchAll = Named(new QPushButton(QStringLiteral("A&ll"), this), "IDC_SEARCH_ALL");
    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), this), "IDOK");
    auto* cancel = Named(new QPushButton(QStringLiteral("Ca&ncel"), this), "IDCANCEL");
    auto* help = Named(new QPushButton(QStringLiteral("&Help"), this), "IDC_SELECT_FILES_HELP");
    m_pFilesAdded = Named(new QLabel(this), "IDC_FILES_ADDED");
    // As the default button, OK is pressed by Enter, so a folder, pattern or name typed into
    // "&File Name:" is applied through OnOK.
    ok->setDefault(true);

    for (QListWidget* list : {m_pFileList, m_pDirList, m_pSearchList}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
    }
    // Overrides the extended mode that the loop above set: the folder list holds one selection at
    // a time, the folder that a double-click enters.
    m_pDirList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Folder items use the style's small icon size rather than a fixed pixel count.
    const int nIcon = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_pDirList->setIconSize(QSize(nIcon, nIcon));
    m_pFileList->setMinimumSize(230, 200);
    m_pDirList->setMinimumSize(230, 200);
    m_pSearchList->setMinimumHeight(150);
    // The dialog's eventFilter sees the path field's and the folder list's events before they do.
    m_pDirPath->installEventFilter(this);
    m_pDirList->installEventFilter(this);

    // A buddy takes the focus when its label's underlined letter is pressed, so Alt+F in "&File
    // Name:" focuses the file name field.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* shown = new QLabel(QString::fromLatin1(text), this);
        shown->setBuddy(buddy);
        return shown;
    };
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(m_pFileAll);
    fileButtons->addWidget(m_pFileClear);
    fileButtons->addWidget(m_pAdd);
    fileButtons->addStretch();
    auto* dialogButtons = new QVBoxLayout;
    dialogButtons->addWidget(cancel);
    dialogButtons->addWidget(help);
    dialogButtons->addStretch();
    auto* searchButtons = new QVBoxLayout;
    searchButtons->addWidget(m_pRemove);
    searchButtons->addWidget(m_pSearchClear);
    searchButtons->addWidget(m_pSearchAll);
    searchButtons->addStretch();
    searchButtons->addWidget(new QLabel(QStringLiteral("Files Added"), this));
    searchButtons->addWidget(m_pFilesAdded);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Four columns: file name and file list (0), their buttons (1), folder path and folder list
    // (2), and OK, Cancel and Help (3). The Search File list spans columns 0 to 2 below the line.
    auto* grid = new QGridLayout(this);
    grid->addWidget(label("&File Name:", m_pFileName), 0, 0);
    grid->addWidget(label("D&irectories:", m_pDirList), 0, 2);
    grid->addWidget(m_pFileName, 1, 0);
    grid->addWidget(m_pDirPath, 1, 2);
    grid->addWidget(ok, 1, 3);
    grid->addWidget(m_pFileList, 2, 0);
    grid->addLayout(fileButtons, 2, 1);
    grid->addWidget(m_pDirList, 2, 2);
    grid->addLayout(dialogButtons, 2, 3);
    grid->addWidget(label("List Files of &Type:", m_pFileType), 3, 0);
    grid->addWidget(m_pFileType, 4, 0);
    grid->addWidget(line, 5, 0, 1, 4);
    grid->addWidget(label("&Search File List:", m_pSearchList), 6, 0, 1, 3);
    grid->addWidget(m_pSearchList, 7, 0, 1, 3);
    grid->addLayout(searchButtons, 7, 3);
    // Only the two list columns and the two list rows stretch, so extra size goes to the file,
    // folder and Search File lists while the buttons keep their size.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(7, 1);

    connect(m_pFileList, &QListWidget::itemSelectionChanged, this,
            &CSelectFilesDlg::OnFileListSelectionChanged);
    // A double-click in the file list acts as OK. Unless "&File Name:" holds text to apply, the
    // selected files are added, and the dialog closes once the list holds an entry.
    connect(m_pFileList, &QListWidget::itemDoubleClicked, this, &CSelectFilesDlg::OnOK);
    connect(m_pDirList, &QListWidget::itemDoubleClicked, this, &CSelectFilesDlg::EnterFolderItem);
    // activated fires only on a user's choice, not when the index is set in code. Typed patterns
    // are dropped so that the chosen type's patterns list the files again.
    connect(m_pFileType, &QComboBox::activated, this, [this](int nIndex) {
        m_nFileType = nIndex;
        m_arrTypedPatterns.clear();
        ListFiles();
    });
    connect(m_pSearchList, &QListWidget::itemSelectionChanged, this,
            &CSelectFilesDlg::UpdateSearchListButtons);
    connect(m_pFileAll, &QPushButton::clicked, this, &CSelectFilesDlg::OnFileListAll);
    connect(m_pFileClear, &QPushButton::clicked, this, &CSelectFilesDlg::OnFileListClear);
    connect(m_pAdd, &QPushButton::clicked, this, &CSelectFilesDlg::AddSelectedFiles);
    connect(m_pSearchAll, &QPushButton::clicked, this, &CSelectFilesDlg::OnSearchListAll);
    connect(m_pSearchClear, &QPushButton::clicked, this, &CSelectFilesDlg::OnSearchListClear);
    connect(m_pRemove, &QPushButton::clicked, this, &CSelectFilesDlg::OnRemove);
    connect(ok, &QPushButton::clicked, this, &CSelectFilesDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CSelectFilesDlg::OnCancel);
    connect(help, &QPushButton::clicked, this, [] { CHelpWindow::ShowTopic(IDH_SELECT_FILES); });
    resize(780, 580);
}

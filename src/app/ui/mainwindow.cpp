#include "app/ui/mainwindow.h"

#include "app/appexit.h"
#include "app/help.h"
#include "app/ui/commandbar.h"
#include "app/ui/homepage.h"
#include "app/ui/mainwiring.h"
#include "app/ui/navigationpane.h"
#include "app/ui/pageframe.h"
#include "app/ui/panels.h"
#include "app/weblinks.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/desktop.h"
#include "support/prompter.h"
#include "support/ui/telllabel.h"
#include "support/ui/winrestorehook.h"
#include "support/ui/zvlistview.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// Qt resources of a static library are linked only when something asks for them.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace tavistra {

namespace {

constexpr int kStatusReportNoWidth = 120;
constexpr int kDefaultNavigationWidth = 205; // the longest section link with its count ("5/8")
constexpr int kMinimumNavigationWidth = 120;

struct PageInfo {
    MainPage page;
    const char* objectName;
    const char* headingName; // empty: no heading
    const char* heading;
};

constexpr std::array<PageInfo, kMainPageCount> kPages{{
    {MainPage::Home, "psHome", "", ""},
    {MainPage::Client, "psClient", "", ""},
    {MainPage::Site, "psSite", "", ""},
    {MainPage::Inspect, "psInspect", "lblCategories", "Categories - "},
    {MainPage::Documents, "psDocuments", "", ""},
    {MainPage::Finish, "psReport", "lblReportSummary", "Report Summary"},
}};

} // namespace

TForm1::TForm1(Workspace& workspace, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_workspace(workspace), m_folders(workspace.folders()), m_config(workspace.preferences()),
      m_prompter(workspace.prompter()), m_desktop(workspace.desktop()), m_index(workspace.inspections()),
      m_mainValues(workspace.mainValues()), m_session(&workspace.session()) {
    initIconResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavistra"));
    QIcon icon(QStringLiteral(":/icons/tavistra.png"));
    icon.addFile(QStringLiteral(":/icons/tavistra-large.png"));
    setWindowIcon(icon);

    m_commands = new CommandBar(*this, m_prompter, [this] { return commandState(); });
    m_commands->build();
    connect(m_commands, &CommandBar::aboutToRun, this, &TForm1::commandStarting);
    createCentralArea();
    createStatusBar();
    new MainWiring(*this, m_workspace);
    m_mainValues.restoreAtNextShow();
    m_winRestoreHook = new WinRestoreHook(this, m_mainValues, m_prompter);

    // The whole working area of the screen, below the desktop's own panels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    prepare();
    // Every stored value is in place before any window or timer built after this one reads it; the
    // first show restores the window's bounds.
    tavistra::runCommand(m_prompter, [this] { m_mainValues.restoreValues(); });
}

TForm1::~TForm1() {
    // The window's state (session, index, documents, values) goes before its child objects: nothing
    // that reads it may outlive this body.
    delete m_winRestoreHook;
}

// ---- start-up -----------------------------------------------------------------------------------------

void TForm1::prepare() {
    // A failure here is shown and the window goes on. The index is loaded whatever the folders said: a
    // booking saves it, and one that was never loaded would be saved empty over the inspector's list.
    tavistra::runCommand(m_prompter, [this] { m_folders.prepare(); });
    applyMenuStyle(MenuStyle::XpVista);
    tavistra::runCommand(m_prompter, [this] { m_workspace.userData().loadIndex(); });
    refillReportList(); // also what was read of a damaged index
    m_pages->setCurrentIndex(static_cast<int>(MainPage::Home));
    updateCommands();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_windowShown)
        firstShow();
}

void TForm1::firstShow() {
    // The persisted values were restored when the window was built, its bounds just before (WinRestoreHook
    // sees the show first).
    emit showing();
    m_session->readLastReportNo();
    m_home->list()->setUpdatesEnabled(false);
    followLink(Navigation::kHome);
    m_home->spreadColumns();
    m_home->list()->setUpdatesEnabled(true);
    m_windowShown = true;
    emit shown();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        // Leaving the field being edited writes its value into its report document.
        if (QPushButton* close = commandButton(QStringLiteral("btnClose")))
            close->setFocus(Qt::OtherFocusReason);
        runExitSteps(*m_session, discStagingFolder(), m_prompter);
    }
    event->accept(); // closing is never refused; the persisted values are saved after this
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The desktop's colours changed: the adaptive style follows them.
    if (event->type() == QEvent::ApplicationPaletteChange && m_pages)
        applyStyleSheet();
}

// ---- building the window ------------------------------------------------------------------------------

void TForm1::createCentralArea() {
    m_client = new ColorPanel(this);
    auto* client = m_client;
    client->setObjectName(QStringLiteral("pnlClient"));
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(4, 4, 4, 4);
    clientLayout->setSpacing(0);

    m_splitter = new QSplitter(Qt::Horizontal, client);
    m_splitter->setObjectName(QStringLiteral("splNavigation"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);
    clientLayout->addWidget(m_splitter);

    m_navigationPane = new NavigationPane(m_splitter);
    connect(m_navigationPane, &NavigationPane::linkActivated, this, &TForm1::followLink);

    m_work = new ColorPanel(m_splitter);
    auto* work = m_work;
    work->setObjectName(QStringLiteral("pnlWork"));
    auto* workLayout = new QVBoxLayout(work);
    workLayout->setContentsMargins(1, 0, 1, 1);
    workLayout->setSpacing(0);
    m_caption = new PanelHeader(QString(), work);
    m_caption->setObjectName(QStringLiteral("hdrCaption"));
    workLayout->addWidget(m_caption);

    m_pages = new QStackedWidget(work);
    m_pages->setObjectName(QStringLiteral("pcMain"));
    for (const PageInfo& info : kPages) {
        auto* frame =
            new PageFrame(QString::fromLatin1(info.objectName), QString::fromLatin1(info.headingName),
                          QString::fromLatin1(info.heading), m_pages);
        m_pages->addWidget(frame);
        m_pageFrames.append(frame);
    }
    m_home = new HomePage(m_index);
    page(MainPage::Home)->setContent(m_home);
    connect(m_home, &HomePage::openRequested, this, [this] { runCommand(Command::OpenSelectedReport); });
    workLayout->addWidget(m_pages, 1);

    for (const CommandControl& control : commandControls()) {
        if (control.place == Place::HomePage || control.place == Place::FinishPage) {
            PageFrame* frame = page(control.place == Place::HomePage ? MainPage::Home : MainPage::Finish);
            // The Finish page's commands that hand the finished report on get a row of their own, under
            // those that make it, so that all fit beside the navigation pane on a 1280-pixel screen.
            const bool startsRow = control.objectName == QLatin1String("btnPrepareFiles") ||
                                   (control.place == Place::HomePage && frame->buttonRow()->count() == 0);
            if (control.objectName == QLatin1String("btnPrepareFiles"))
                frame->addButtonRow();
            if (startsRow)
                frame->buttonRow()->addStretch(1);
            frame->buttonRow()->addWidget(m_commands->button(control, frame));
            // On the Finish page the summary viewer stands apart from the report commands.
            if (control.objectName == QLatin1String("btnViewSummary"))
                frame->buttonRow()->addStretch(1);
        }
    }

    m_buttonBar = new ColorPanel(work);
    auto* buttons = m_buttonBar;
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(10, 8, 10, 8);
    buttonsLayout->setSpacing(8);
    buttonsLayout->addStretch(1);
    m_previous = new QPushButton(QStringLiteral("&Previous  "), buttons);
    m_previous->setObjectName(QStringLiteral("btnPrevious"));
    m_next = new QPushButton(QStringLiteral("  &Next"), buttons);
    m_next->setObjectName(QStringLiteral("btnNext"));
    for (QPushButton* button : {m_previous, m_next}) {
        button->setMinimumWidth(96);
        buttonsLayout->addWidget(button);
    }
    connect(m_previous, &QPushButton::clicked, this, &TForm1::previousLink);
    connect(m_next, &QPushButton::clicked, this, &TForm1::nextLink);
    buttonsLayout->addSpacing(24);
    for (const CommandControl& control : commandControls())
        if (control.place == Place::ButtonBar)
            buttonsLayout->addWidget(m_commands->button(control, buttons));
    workLayout->addWidget(buttons);

    m_splitter->addWidget(m_navigationPane);
    m_splitter->addWidget(work);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setNavigationPaneWidth(kDefaultNavigationWidth);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        if (m_navigationPane->isVisibleTo(this))
            m_navigationWidth = m_navigationPane->width();
    });
    setCentralWidget(client);
}

void TForm1::createStatusBar() {
    statusBar()->setObjectName(QStringLiteral("sbMain"));
    statusBar()->setSizeGripEnabled(false);
    m_statusReportNo = new TellLabel(statusBar());
    m_statusReportNo->setObjectName(QStringLiteral("sbPanel1"));
    m_statusReportNo->setEllipseType(TEllipseType::etEndEllipse);
    m_statusReportNo->setTransparent(true);
    m_statusReportNo->setFixedWidth(kStatusReportNoWidth);
    statusBar()->addWidget(m_statusReportNo);
    auto* second = new QLabel(statusBar());
    second->setObjectName(QStringLiteral("sbPanel2"));
    second->setFixedWidth(200);
    statusBar()->addWidget(second);
    m_statusFinished = new QLabel(statusBar());
    m_statusFinished->setObjectName(QStringLiteral("sbPanel3"));
    m_statusFinished->setTextFormat(Qt::RichText);
    m_statusFinished->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_statusFinished, &QLabel::linkActivated, this,
            [this] { m_desktop.openFolder(m_finishedFolder); });
    statusBar()->addWidget(m_statusFinished, 1);
}

void TForm1::tellFinishedWork(const QString& message, const QString& folder) {
    m_finishedFolder = folder;
    m_statusFinished->setText(message.toHtmlEscaped() +
                              QStringLiteral(" &nbsp;<a href=\"folder\">Open folder</a>"));
}

QString TForm1::finishedWorkText() const {
    return m_statusFinished->text();
}

// ---- persisted values ---------------------------------------------------------------------------------

// ---- the open report ----------------------------------------------------------------------------------

// ---- commands -----------------------------------------------------------------------------------------

void TForm1::setCommandHandler(Command command, CommandHandler handler) {
    m_commands->setHandler(command, std::move(handler));
}

bool TForm1::hasCommandHandler(Command command) const {
    return m_commands->hasHandler(command);
}

void TForm1::runCommand(Command command) {
    m_commands->run(command);
}

QAction* TForm1::commandAction(const QString& objectName) const {
    return m_commands->action(objectName);
}

QPushButton* TForm1::commandButton(const QString& objectName) const {
    return m_commands->findButton(objectName);
}

void TForm1::enableBy(QWidget* widget, EnableRule rule) {
    m_commands->enableBy(widget, rule);
}

void TForm1::updateCommands() {
    m_commands->update();
}

QMenu* TForm1::moveItemMenu() const {
    return m_commands->moveItemMenu();
}

CommandState TForm1::commandState() const {
    CommandState state;
    state.reportOpen = m_session->isReportOpen();
    state.masterTemplates = m_session->isMasterTemplatesOpen();
    state.finishedReport = m_session->finishedReportAvailable();
    state.recent = m_session->recentReports();
    return state;
}

// ---- navigation ---------------------------------------------------------------------------------------

void TForm1::followLink(int number) {
    if (!m_navigation.follow(number))
        return;
    m_navigationPane->setCurrentLink(number);
    m_previous->setEnabled(m_navigation.canGoPrevious());
    m_next->setEnabled(m_navigation.canGoNext());
    m_caption->setText(m_navigation.headerCaption());
    m_pages->setCurrentIndex(static_cast<int>(m_navigation.page()));
    if (m_navigation.page() == MainPage::Inspect) {
        // The section editor may bring its own heading label; whichever carries the name gets the text.
        if (auto* heading = page(MainPage::Inspect)->findChild<QLabel*>(QStringLiteral("lblCategories")))
            heading->setText(m_navigation.categoryHeading());
        if (m_session->isOpen())
            emit sectionShown(m_navigation.sectionNumber());
    }
}

void TForm1::nextLink() {
    if (m_navigation.canGoNext())
        followLink(m_navigation.current() + 1);
}

void TForm1::previousLink() {
    if (m_navigation.canGoPrevious())
        followLink(m_navigation.current() - 1);
}

// ---- pages --------------------------------------------------------------------------------------------

PageFrame* TForm1::page(MainPage which) const {
    return m_pageFrames.value(static_cast<int>(which));
}

void TForm1::refillReportList() {
    m_home->refill();
}

// ---- view ---------------------------------------------------------------------------------------------

void TForm1::applyMenuStyle(MenuStyle style) {
    m_style = style;
    m_adaptive = applyAdaptiveColors(style, m_adaptive);
    for (const CommandControl& control : commandControls())
        if (control.command == commandOfStyle(style))
            commandAction(control.objectName)->setChecked(true);
    applyStyleSheet();
}

// The bars take the theme's style sheets; the panels paint the colours that follow from its tool-bar
// colour. Nothing is set on the window itself, so dialogs keep the desktop's look.
void TForm1::applyStyleSheet() {
    const QPalette system = QGuiApplication::palette();
    const MenuTheme theme = menuTheme(m_style, system);
    const PanelColors colors = panelColors(m_style, system);
    const MenuStyleSheets sheets = menuStyleSheets(m_style, system);
    menuBar()->setStyleSheet(sheets.menuBar);
    m_commands->moveItemMenu()->setStyleSheet(sheets.popupMenu);
    m_commands->toolBar()->setStyleSheet(sheets.toolBar);
    statusBar()->setStyleSheet(sheets.statusBar);

    m_client->setFill(theme.dock);
    m_work->setFill(colors.workArea);
    m_work->setLines({}, colors.headerPanel, colors.headerPanel);
    m_caption->setColors(colors.headerPanel, m_adaptive.headers, colors.headerPanel.darker(115));
    m_buttonBar->setFill(colors.buttonBar);
    m_buttonBar->setLines(colors.headerPanel, {}, {});
    m_navigationPane->setColors({system.color(QPalette::Active, QPalette::Base), colors.headerPanel,
                                 m_adaptive.headers, colors.groupHeader, m_adaptive.groups,
                                 colors.headerPanel, theme.link});
}

bool TForm1::isNavigationPaneVisible() const {
    return commandAction(QStringLiteral("mnuNavigationPane"))->isChecked();
}

void TForm1::setNavigationPaneVisible(bool visible) {
    commandAction(QStringLiteral("mnuNavigationPane"))->setChecked(visible);
    m_navigationPane->setVisible(visible);
    if (visible)
        setNavigationPaneWidth(m_navigationWidth);
}

void TForm1::setNavigationPaneWidth(int width) {
    // Shown as stored, as far as the window allows: a width narrower than the pane's usual minimum
    // lowers that minimum rather than being raised to it.
    m_navigationWidth = qMax(width, 1);
    m_navigationPane->setMinimumWidth(qMin(m_navigationWidth, kMinimumNavigationWidth));
    const int total = qMax(m_splitter->width(), m_navigationWidth + 400);
    m_splitter->setSizes({m_navigationWidth, total - m_navigationWidth - m_splitter->handleWidth()});
}

bool TForm1::isStatusBarVisible() const {
    return commandAction(QStringLiteral("mnuStatusBar"))->isChecked();
}

void TForm1::setStatusBarVisible(bool visible) {
    commandAction(QStringLiteral("mnuStatusBar"))->setChecked(visible);
    statusBar()->setVisible(visible);
}

void TForm1::setStatusReportNo(const QString& reportNo) {
    m_statusReportNo->setText(reportNo);
    m_statusReportNo->setToolTip(reportNo);
}

} // namespace tavistra

#include "app/ui/mainwindow.h"

#include "app/appexit.h"
#include "app/help.h"
#include "app/ui/homepage.h"
#include "app/ui/navigationpane.h"
#include "app/ui/pageframe.h"
#include "app/ui/panels.h"
#include "app/weblinks.h"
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
constexpr int kDefaultNavigationWidth = 175;
constexpr int kMinimumNavigationWidth = 120;

const QString kSkin = QStringLiteral("Skin");
const QString kViewStatusBar = QStringLiteral("ViewStatusBar");
const QString kViewNavPane = QStringLiteral("ViewNavPane");
const QString kNavPaneWidth = QStringLiteral("NavPaneWidth");

// The picture of the controls that have one, by objectName.
QString iconOf(const QString& objectName) {
    static const QHash<QString, QString> icons{
        {QStringLiteral("tbNew"), QStringLiteral("new")},
        {QStringLiteral("mnuNewReport"), QStringLiteral("new")},
        {QStringLiteral("tbOpen"), QStringLiteral("open")},
        {QStringLiteral("mnuOpenReport"), QStringLiteral("open")},
        {QStringLiteral("tbSave"), QStringLiteral("save")},
        {QStringLiteral("mnuSave"), QStringLiteral("save")},
        {QStringLiteral("tbClose"), QStringLiteral("close")},
        {QStringLiteral("mnuCloseReport"), QStringLiteral("close")},
        {QStringLiteral("tbHTML"), QStringLiteral("html")},
        {QStringLiteral("mnuCreateHTML"), QStringLiteral("html")},
        {QStringLiteral("tbRTF"), QStringLiteral("rtf")},
        {QStringLiteral("mnuCreateRTF"), QStringLiteral("rtf")},
        {QStringLiteral("tbBurn"), QStringLiteral("burn")},
        {QStringLiteral("mnuBurnCD"), QStringLiteral("burn")},
        {QStringLiteral("tbBurner"), QStringLiteral("burner")},
        {QStringLiteral("mnuBurner"), QStringLiteral("burner")},
        {QStringLiteral("tbAddress"), QStringLiteral("address")},
        {QStringLiteral("mnuAddressBook"), QStringLiteral("address")},
        {QStringLiteral("tbBackup"), QStringLiteral("backup")},
        {QStringLiteral("mnuBackup"), QStringLiteral("backup")},
        {QStringLiteral("tbRestore"), QStringLiteral("restore")},
        {QStringLiteral("mnuRestore"), QStringLiteral("restore")},
        {QStringLiteral("tbConfigure"), QStringLiteral("configure")},
        {QStringLiteral("mnuPreferences"), QStringLiteral("configure")},
        {QStringLiteral("tbHelp"), QStringLiteral("help")},
        {QStringLiteral("mnuHelpContents"), QStringLiteral("help")},
        {QStringLiteral("tbWebsite"), QStringLiteral("website")},
        {QStringLiteral("mnuWebsite"), QStringLiteral("website")},
    };
    const QString name = icons.value(objectName);
    return name.isEmpty() ? QString() : QStringLiteral(":/icons/%1.png").arg(name);
}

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

MenuStyle styleOfCommand(Command command) {
    switch (command) {
    case Command::StyleOfficeXp:
        return MenuStyle::OfficeXp;
    case Command::StyleOffice2003:
        return MenuStyle::Office2003;
    case Command::StyleOfficeAdaptive:
        return MenuStyle::OfficeAdaptive;
    default:
        return MenuStyle::XpVista;
    }
}

Command commandOfStyle(MenuStyle style) {
    switch (style) {
    case MenuStyle::OfficeXp:
        return Command::StyleOfficeXp;
    case MenuStyle::Office2003:
        return Command::StyleOffice2003;
    case MenuStyle::OfficeAdaptive:
        return Command::StyleOfficeAdaptive;
    case MenuStyle::XpVista:
        break;
    }
    return Command::StyleXpVista;
}

} // namespace

TForm1::TForm1(const DataFolders& folders, TzvConfig& config, Prompter& prompter, Desktop& desktop,
               QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_folders(folders), m_config(config), m_prompter(prompter), m_desktop(desktop) {
    initIconResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tavistra"));
    QIcon icon(QStringLiteral(":/icons/tavistra.png"));
    icon.addFile(QStringLiteral(":/icons/tavistra-large.png"));
    setWindowIcon(icon);

    m_session = std::make_unique<ReportSession>(m_documents, Inspections1, m_config, m_folders,
                                                zvWinRestore1.AppValues, m_prompter, m_desktop);
    createMenusAndCommands();
    createCentralArea();
    createStatusBar();
    setupPersistedValues();
    connectSession();
    installHandlers();

    // The whole working area of the screen, below the desktop's own panels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    prepare();
}

TForm1::~TForm1() {
    // The window's state (session, index, documents, values) goes before its child objects: nothing
    // that reads it may outlive this body.
    delete m_winRestoreHook;
}

// ---- start-up -----------------------------------------------------------------------------------------

void TForm1::prepare() {
    // A failure here is shown and the window goes on as far as it was prepared.
    tavistra::runCommand(m_prompter, [this] {
        m_folders.prepare();
        applyMenuStyle(MenuStyle::XpVista);
        Inspections1.loadFromFile(m_folders.reportsFile());
        refillReportList();
    });
    m_pages->setCurrentIndex(static_cast<int>(MainPage::Home));
    updateCommands();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_windowShown)
        firstShow();
}

void TForm1::firstShow() {
    // The persisted values were restored just before (WinRestoreHook sees the show first).
    emit showing();
    m_session->readLastReportNo();
    commandAction(QStringLiteral("mnuAutoSpellCheck"))
        ->setChecked(m_config.flag(QStringLiteral("AutoSpellCheck")));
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

void TForm1::createMenusAndCommands() {
    menuBar()->setObjectName(QStringLiteral("mbMain"));
    for (const MenuInfo& info : commandMenus()) {
        const qsizetype slash = info.path.lastIndexOf(QLatin1Char('/'));
        QMenu* menu = nullptr;
        if (slash > 0)
            menu = m_menus.value(info.path.left(slash))->addMenu(info.caption);
        else if (info.objectName == QLatin1String("puMoveItem"))
            menu = new QMenu(this);
        else
            menu = menuBar()->addMenu(info.caption);
        menu->setObjectName(info.objectName);
        m_menus.insert(info.path, menu);
    }
    m_moveItemMenu = m_menus.value(QStringLiteral("puMoveItem"));
    connect(m_menus.value(QStringLiteral("File")), &QMenu::aboutToShow, this, &TForm1::fillRecentItems);

    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("tbMain"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    m_styleGroup = new QActionGroup(this);
    m_styleGroup->setExclusive(true);

    // The Reopen sub-menu sits after "Open Master Templates": insert it there once its items exist.
    for (const CommandControl& control : commandControls()) {
        if (control.place != Place::Menu && control.place != Place::ToolBar &&
            control.place != Place::PopupMenu)
            continue;
        QAction* action = createAction(control);
        if (control.place == Place::ToolBar) {
            if (control.separatorBefore)
                m_toolBar->addSeparator();
            m_toolBar->addAction(action);
            if (QWidget* button = m_toolBar->widgetForAction(action))
                button->setObjectName(control.objectName + QStringLiteral("Button"));
            continue;
        }
        QMenu* menu = m_menus.value(control.menu);
        if (control.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        if (control.objectName == QLatin1String("mnuOpenMasterTemplates")) {
            QMenu* reopen = m_menus.value(QStringLiteral("File/&Reopen"));
            menu->addAction(reopen->menuAction());
        }
        if (menu == m_menus.value(QStringLiteral("View/Menu Style")))
            m_styleGroup->addAction(action);
    }
    // Shown until the persisted values say otherwise.
    commandAction(QStringLiteral("mnuNavigationPane"))->setChecked(true);
    commandAction(QStringLiteral("mnuStatusBar"))->setChecked(true);
}

QAction* TForm1::createAction(const CommandControl& control) {
    auto* action = new QAction(control.caption, this);
    action->setObjectName(control.objectName);
    action->setCheckable(control.checkable);
    if (!control.shortcut.isEmpty())
        action->setShortcut(QKeySequence(control.shortcut, QKeySequence::PortableText));
    const QString icon = iconOf(control.objectName);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (control.place == Place::Menu)
        action->setIconVisibleInMenu(!icon.isEmpty());
    const Command command = control.command;
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    m_controls.insert(control.objectName, action);
    return action;
}

QPushButton* TForm1::createButton(const CommandControl& control, QWidget* parent) {
    auto* button = new QPushButton(control.caption, parent);
    button->setObjectName(control.objectName);
    button->setMinimumWidth(110);
    const Command command = control.command;
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    m_controls.insert(control.objectName, button);
    return button;
}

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
    m_navigationPane->setMinimumWidth(kMinimumNavigationWidth);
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
    m_home = new HomePage(Inspections1);
    page(MainPage::Home)->setContent(m_home);
    connect(m_home, &HomePage::openRequested, this, [this] { runCommand(Command::OpenSelectedReport); });
    workLayout->addWidget(m_pages, 1);

    for (const CommandControl& control : commandControls()) {
        if (control.place == Place::HomePage || control.place == Place::FinishPage) {
            PageFrame* frame = page(control.place == Place::HomePage ? MainPage::Home : MainPage::Finish);
            if (frame->buttonRow()->count() == 0 && control.place == Place::HomePage)
                frame->buttonRow()->addStretch(1);
            frame->buttonRow()->addWidget(createButton(control, frame));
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
            buttonsLayout->addWidget(createButton(control, buttons));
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
    auto* third = new QLabel(statusBar());
    third->setObjectName(QStringLiteral("sbPanel3"));
    statusBar()->addWidget(third, 1);
}

// ---- persisted values ---------------------------------------------------------------------------------

void TForm1::setupPersistedValues() {
    setupMainWindowValues(zvWinRestore1);
    TAppValues& values = zvWinRestore1.AppValues;
    TAppValue* skin = values.find(kSkin);
    skin->OnRestore = [this](TAppValue&, QVariant& value) {
        applyMenuStyle(menuStyleForSkin(value.toString()));
    };
    skin->OnSave = [this](TAppValue&, QVariant& value) { value = menuStyleInfo(m_style).themeName; };
    TAppValue* statusBarValue = values.find(kViewStatusBar);
    statusBarValue->OnRestore = [this](TAppValue&, QVariant& value) { setStatusBarVisible(value.toBool()); };
    statusBarValue->OnSave = [this](TAppValue&, QVariant& value) { value = isStatusBarVisible(); };
    TAppValue* paneValue = values.find(kViewNavPane);
    paneValue->OnRestore = [this](TAppValue&, QVariant& value) { setNavigationPaneVisible(value.toBool()); };
    paneValue->OnSave = [this](TAppValue&, QVariant& value) { value = isNavigationPaneVisible(); };
    TAppValue* widthValue = values.find(kNavPaneWidth);
    widthValue->OnRestore = [this](TAppValue&, QVariant& value) { setNavigationPaneWidth(value.toInt()); };
    widthValue->OnSave = [this](TAppValue&, QVariant& value) { value = m_navigationWidth; };
    m_winRestoreHook = new WinRestoreHook(this, zvWinRestore1, m_prompter);
}

// ---- the open report ----------------------------------------------------------------------------------

void TForm1::connectSession() {
    ReportSession* session = m_session.get();
    connect(session, &ReportSession::aboutToSave, this, [this] {
        if (QPushButton* close = commandButton(QStringLiteral("btnClose")))
            close->setFocus(Qt::OtherFocusReason);
    });
    connect(session, &ReportSession::stateChanged, this, [this] {
        setStatusReportNo(m_session->reportNo());
        updateCommands();
    });
    connect(session, &ReportSession::reportShown, this, [this] { followLink(Navigation::kClient); });
    connect(session, &ReportSession::masterTemplatesShown, this,
            [this] { followLink(Navigation::kRoofing); });
    connect(session, &ReportSession::reportClosed, this, [this] { followLink(Navigation::kHome); });
    connect(session, &ReportSession::indexChanged, this, &TForm1::refillReportList);
}

// ---- commands -----------------------------------------------------------------------------------------

void TForm1::installHandlers() {
    using enum Command;
    setCommandHandler(ShowReports, [this] { followLink(Navigation::kHome); });
    setCommandHandler(OpenSelectedReport, [this] { m_session->open(m_home->selectedPosition()); });
    setCommandHandler(DeleteSelectedReport, [this] { m_session->deleteReport(m_home->selectedPosition()); });
    setCommandHandler(OpenMasterTemplates, [this] {
        m_home->clearSelection();
        m_session->openMasterTemplates();
    });
    for (Command reopen : {Reopen1, Reopen2, Reopen3, Reopen4})
        setCommandHandler(reopen, [this, reopen] { m_session->reopen(recentSlot(reopen)); });
    setCommandHandler(Save, [this] { m_session->save(); });
    setCommandHandler(CloseReport, [this] { m_session->close(); });
    setCommandHandler(Exit, [this] { close(); });
    for (Command style : {StyleXpVista, StyleOfficeXp, StyleOffice2003, StyleOfficeAdaptive})
        setCommandHandler(style, [this, style] { applyMenuStyle(styleOfCommand(style)); });
    setCommandHandler(NavigationPane, [this] {
        setNavigationPaneVisible(commandAction(QStringLiteral("mnuNavigationPane"))->isChecked());
    });
    setCommandHandler(StatusBar, [this] {
        setStatusBarVisible(commandAction(QStringLiteral("mnuStatusBar"))->isChecked());
    });
    setCommandHandler(AutoSpellCheck, [this] {
        m_config.setFlag(QStringLiteral("AutoSpellCheck"),
                         commandAction(QStringLiteral("mnuAutoSpellCheck"))->isChecked());
        m_config.saveToFile(m_folders.configFile());
    });
    setCommandHandler(MoreDictionaries, [this] { m_desktop.openUrl(dictionariesWebsite()); });
    setCommandHandler(Help, [this] { m_desktop.openUrl(helpUrl(m_folders.program(), HelpMainWindow)); });
    setCommandHandler(Website, [this] { m_desktop.openUrl(programWebsite()); });
}

void TForm1::setCommandHandler(Command command, CommandHandler handler) {
    if (handler)
        m_handlers.insert(static_cast<int>(command), std::move(handler));
    else
        m_handlers.remove(static_cast<int>(command));
}

bool TForm1::hasCommandHandler(Command command) const {
    return m_handlers.contains(static_cast<int>(command));
}

void TForm1::runCommand(Command command) {
    const auto handler = m_handlers.constFind(static_cast<int>(command));
    if (handler == m_handlers.constEnd()) {
        commandNotAvailable();
        return;
    }
    const CommandHandler work = *handler; // the handler may replace itself while it runs
    tavistra::runCommand(m_prompter, work);
}

// Commands whose windows do not exist yet land here; it goes once every command has its handler.
void TForm1::commandNotAvailable() {
    m_prompter.info(QStringLiteral("Tavistra"), QStringLiteral("This command is not available yet."));
}

QAction* TForm1::commandAction(const QString& objectName) const {
    return qobject_cast<QAction*>(m_controls.value(objectName));
}

QPushButton* TForm1::commandButton(const QString& objectName) const {
    return qobject_cast<QPushButton*>(m_controls.value(objectName));
}

void TForm1::enableBy(QWidget* widget, EnableRule rule) {
    m_extraEnabled.append({widget, rule});
    widget->setEnabled(ruleAllows(rule, commandState()));
}

CommandState TForm1::commandState() const {
    CommandState state;
    state.reportOpen = m_session->isReportOpen();
    state.masterTemplates = m_session->isMasterTemplatesOpen();
    state.finishedReport = m_session->finishedReportAvailable();
    state.recent = m_session->recentReports();
    return state;
}

void TForm1::updateCommands() {
    const CommandState state = commandState();
    for (const CommandControl& control : commandControls()) {
        if (control.rule == EnableRule::Selection)
            continue; // the section lists decide
        const bool enabled = tavistra::isEnabled(control, state);
        if (QObject* object = m_controls.value(control.objectName)) {
            if (auto* action = qobject_cast<QAction*>(object))
                action->setEnabled(enabled);
            else if (auto* widget = qobject_cast<QWidget*>(object))
                widget->setEnabled(enabled);
        }
    }
    for (const auto& [widget, rule] : m_extraEnabled)
        widget->setEnabled(ruleAllows(rule, state));
}

void TForm1::fillRecentItems() {
    const CommandState state = commandState();
    for (const CommandControl& control : commandControls()) {
        const int slot = recentSlot(control.command);
        if (slot < 0 || control.place != Place::Menu)
            continue;
        QAction* action = commandAction(control.objectName);
        action->setText(state.recent.value(slot, emptyRecentEntry()));
        action->setEnabled(tavistra::isEnabled(control, state));
    }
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
    m_moveItemMenu->setStyleSheet(sheets.popupMenu);
    m_toolBar->setStyleSheet(sheets.toolBar);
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
    m_navigationWidth = qMax(width, kMinimumNavigationWidth);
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

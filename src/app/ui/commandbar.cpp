/*
 * Turns the command table into menus, tool bar actions and buttons, and routes their clicks to
 * handlers registered per command. build() creates the menus first and then the actions that go
 * into them, while button() adds single push buttons on request. Both record their controls by
 * objectName in one table, which update() walks to apply the enable rules. run() is the common
 * path for a click: it finds the handler, announces the run and then does the work.
 */
#include "app/ui/commandbar.h"

#include "support/command.h"
#include "support/prompter.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace tavistra {

namespace {

// The picture of the controls that have one, by objectName.
QString iconOf(const QString& objectName) {
    // A tool bar control and its menu twin share one picture, so a new command usually needs two
    // rows here. A name that is not listed gives an empty string, which createAction() takes as no
    // icon.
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

} // namespace

// The window is the QObject parent and deletes this object. The state is kept as a function and
// asked anew each time, so the rules do not work from an old copy.
CommandBar::CommandBar(QMainWindow& window, Prompter& prompter, StateSource state)
    : QObject(&window), m_window(window), m_prompter(prompter), m_state(std::move(state)) {}

// Call this once, before action() or moveItemMenu() is used; a second call would add another tool
// bar and another set of menus.
void CommandBar::build() {
    m_window.menuBar()->setObjectName(QStringLiteral("mbMain"));
    for (const MenuInfo& info : commandMenus()) {
        // The part before the last slash is the parent's path: "File/&Reopen" belongs to "File". A
        // parent must come before its sub-menus in commandMenus(), because it is looked up here
        // and used without a null check.
        const qsizetype slash = info.path.lastIndexOf(QLatin1Char('/'));
        QMenu* menu = nullptr;
        if (slash > 0)
            menu = m_menus.value(info.path.left(slash))->addMenu(info.caption);
        else if (info.objectName == QLatin1String("puMoveItem"))
            menu = new QMenu(&m_window);
        else
            menu = m_window.menuBar()->addMenu(info.caption);
        menu->setObjectName(info.objectName);
        m_menus.insert(info.path, menu);
    }
    m_moveItemMenu = m_menus.value(QStringLiteral("puMoveItem"));
    // The recent entries are refreshed each time the File menu opens, so they are right even if
    // update() has not run since the list changed.
    connect(m_menus.value(QStringLiteral("File")), &QMenu::aboutToShow, this, &CommandBar::fillRecentItems);

    m_toolBar = m_window.addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("tbMain"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // Disabling this action and the window's context menu removes the usual ways for the user to
    // hide the tool bar.
    m_toolBar->toggleViewAction()->setEnabled(false);
    m_window.setContextMenuPolicy(Qt::NoContextMenu);

    // Exclusive, so checking one menu style unchecks the one before it.
    m_styleGroup = new QActionGroup(&m_window);
    m_styleGroup->setExclusive(true);

    // The Reopen sub-menu sits after "Open Master Templates": insert it there once its items exist.
    for (const CommandControl& control : commandControls()) {
        // Controls in other places are push buttons, which button() creates when asked.
        if (control.place != Place::Menu && control.place != Place::ToolBar &&
            control.place != Place::PopupMenu)
            continue;
        QAction* action = createAction(control);
        if (control.place == Place::ToolBar) {
            if (control.separatorBefore)
                m_toolBar->addSeparator();
            m_toolBar->addAction(action);
            // The tool bar makes its own widget for the action. The suffix keeps the two names
            // apart: tbSave is the action and tbSaveButton the widget.
            if (QWidget* button = m_toolBar->widgetForAction(action))
                button->setObjectName(control.objectName + QStringLiteral("Button"));
            continue;
        }
        // The control's menu text must equal a path from commandMenus() exactly, since the result
        // is used without a null check.
        QMenu* menu = m_menus.value(control.menu);
        if (control.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        // The menu loop has already put Reopen into its parent. Adding the same action to that
        // menu again moves it to the end, so it lands after this item and the later items follow
        // it.
        if (control.objectName == QLatin1String("mnuOpenMasterTemplates")) {
            QMenu* reopen = m_menus.value(QStringLiteral("File/&Reopen"));
            menu->addAction(reopen->menuAction());
        }
        if (menu == m_menus.value(QStringLiteral("View/Menu Style")))
            m_styleGroup->addAction(action);
    }
    // Shown until the persisted values say otherwise.
    action(QStringLiteral("mnuNavigationPane"))->setChecked(true);
    // setChecked() emits toggled but not triggered, so these calls do not run the commands.
    action(QStringLiteral("mnuStatusBar"))->setChecked(true);
}

QAction* CommandBar::createAction(const CommandControl& control) {
    auto* action = new QAction(control.caption, &m_window);
    action->setObjectName(control.objectName);
    action->setCheckable(control.checkable);
    // PortableText reads the shortcut in its fixed English form, whatever the user's language.
    if (!control.shortcut.isEmpty())
        action->setShortcut(QKeySequence(control.shortcut, QKeySequence::PortableText));
    const QString icon = iconOf(control.objectName);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    // Set on the action itself, so the icon shows in the menu even where the application turns
    // menu icons off.
    if (control.place == Place::Menu)
        action->setIconVisibleInMenu(!icon.isEmpty());
    // Copied so that the lambda does not refer to the table entry.
    const Command command = control.command;
    connect(action, &QAction::triggered, this, [this, command] { run(command); });
    // Names must be unique: a second control with the same name would replace this entry, and
    // update() would no longer reach the first.
    m_controls.insert(control.objectName, action);
    return action;
}

// Unlike createAction(), this leaves checkable state, shortcut and icon aside. The enable rule
// takes effect at the next update().
QPushButton* CommandBar::button(const CommandControl& control, QWidget* parent) {
    auto* button = new QPushButton(control.caption, parent);
    button->setObjectName(control.objectName);
    button->setMinimumWidth(110);
    const Command command = control.command;
    connect(button, &QPushButton::clicked, this, [this, command] { run(command); });
    m_controls.insert(control.objectName, button);
    return button;
}

// An empty handler removes the entry, so the command goes back to being reported as not available.
void CommandBar::setHandler(Command command, Handler handler) {
    if (handler)
        m_handlers.insert(static_cast<int>(command), std::move(handler));
    else
        m_handlers.remove(static_cast<int>(command));
}

bool CommandBar::hasHandler(Command command) const {
    return m_handlers.contains(static_cast<int>(command));
}

void CommandBar::run(Command command) {
    const auto handler = m_handlers.constFind(static_cast<int>(command));
    if (handler == m_handlers.constEnd()) {
        notAvailable();
        return;
    }
    const Handler work = *handler; // the handler may replace itself while it runs
    // The handler is copied before this signal, so a slot that calls setHandler() affects only
    // later runs. Slots finish their writing before the work starts, provided they are connected
    // directly.
    emit aboutToRun();
    tavistra::runCommand(m_prompter, work);
}

// Commands whose windows do not exist yet land here; it goes once every command has its handler.
void CommandBar::notAvailable() {
    m_prompter.info(QStringLiteral("Tavistra"), QStringLiteral("This command is not available yet."));
}

QAction* CommandBar::action(const QString& objectName) const {
    // Gives null for an unknown name and also for a name that belongs to a push button;
    // findButton() does the reverse.
    return qobject_cast<QAction*>(m_controls.value(objectName));
}

QPushButton* CommandBar::findButton(const QString& objectName) const {
    return qobject_cast<QPushButton*>(m_controls.value(objectName));
}

void CommandBar::enableBy(QWidget* widget, EnableRule rule) {
    // The widget is kept as a plain pointer and must stay alive for as long as update() may run.
    // Its rule is applied at once, without waiting for that call.
    m_extraEnabled.append({widget, rule});
    widget->setEnabled(ruleAllows(rule, m_state()));
}

void CommandBar::update() {
    // Read once, so that all controls are judged by the same state.
    const CommandState state = m_state();
    for (const CommandControl& control : commandControls()) {
        if (control.rule == EnableRule::Selection)
            continue; // the section lists decide
        const bool enabled = tavistra::isEnabled(control, state);
        // A table entry whose button has not been created has no object here and is skipped.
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

void CommandBar::fillRecentItems() {
    const CommandState state = m_state();
    for (const CommandControl& control : commandControls()) {
        // A negative slot marks a command that is not a recent entry.
        const int slot = recentSlot(control.command);
        if (slot < 0 || control.place != Place::Menu)
            continue;
        QAction* action = this->action(control.objectName);
        // Slots past the end of the list get the placeholder: with two recent reports, slots 0 and
        // 1 show them and slot 2 shows emptyRecentEntry().
        action->setText(state.recent.value(slot, emptyRecentEntry()));
        action->setEnabled(tavistra::isEnabled(control, state));
    }
}

} // namespace tavistra

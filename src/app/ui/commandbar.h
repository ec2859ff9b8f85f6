#pragma once

// The main window's commands as controls: the menus, the tool bar, the pop-up menu and the page and
// bar buttons built from the command table, what each runs, and the enable rules applied to them.

#include "app/commands.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QPushButton;
class QToolBar;
class QWidget;

namespace tavistra {

class Prompter;

class CommandBar : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using StateSource = std::function<CommandState()>;

    // `state` tells the enable rules what is open. The window owns the object and the controls.
    CommandBar(QMainWindow& window, Prompter& prompter, StateSource state);

    // Builds the menu bar, its menus, the pop-up menu and the tool bar with their actions.
    void build();
    // A page or bar button of the command table.
    QPushButton* button(const CommandControl& control, QWidget* parent);

    // The work a command does. A command without a handler says that it is not available yet.
    void setHandler(Command command, Handler handler);
    bool hasHandler(Command command) const;
    // Runs a command as its controls do; an Error it throws is shown in an error box.
    void run(Command command);

    QAction* action(const QString& objectName) const;
    QPushButton* findButton(const QString& objectName) const;
    QMenu* moveItemMenu() const { return m_moveItemMenu; }
    QToolBar* toolBar() const { return m_toolBar; }

    // Makes another widget follow an enable rule.
    void enableBy(QWidget* widget, EnableRule rule);
    // Applies every enable rule again.
    void update();

signals:
    // A command is about to run: fields being edited write their text first.
    void aboutToRun();

private:
    QAction* createAction(const CommandControl& control);
    void fillRecentItems();
    void notAvailable();

    QMainWindow& m_window;
    Prompter& m_prompter;
    StateSource m_state;
    QHash<int, Handler> m_handlers;
    QHash<QString, QObject*> m_controls; // objectName -> QAction or QPushButton
    QList<std::pair<QWidget*, EnableRule>> m_extraEnabled;
    QHash<QString, QMenu*> m_menus; // by path
    QActionGroup* m_styleGroup = nullptr;
    QMenu* m_moveItemMenu = nullptr;
    QToolBar* m_toolBar = nullptr;
};

} // namespace tavistra

#pragma once

#include "app/commands.h"
#include "app/menustyles.h"
#include "app/navigation.h"
#include "app/workspace.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolBar;

namespace tavistra {

class ColorPanel;
class CommandBar;
class Desktop;
class HomePage;
class NavigationPane;
class PageFrame;
class PanelHeader;
class Prompter;
class ReportSession;
class TellLabel;
class TzvConfig;
class WinRestoreHook;

// The main window: menus and tool bar, the navigation pane, the six pages, the Previous / Next / Close
// bar and the status bar. It shows the workspace's report index and open report, and keeps its view
// values among the workspace's persisted main-window values. Every menu item, tool bar button and page button
// runs a Command (app/commands.h); windows of other parts attach their work with setCommandHandler. Objects
// parented to the window are destroyed after its state: their destructors must not use it.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    using CommandHandler = std::function<void()>;

    // The workspace's preferences are loaded before the window is first shown.
    explicit TForm1(Workspace& workspace, QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- what the window owns ----
    Workspace& workspace() { return m_workspace; }
    const DataFolders& folders() const { return m_workspace.folders(); }
    TInspections& inspections() { return m_workspace.inspections(); }
    ReportDocuments& documents() { return m_workspace.documents(); }
    ReportSession& session() { return m_workspace.session(); }
    TzvWinRestore& winRestore() { return m_workspace.mainValues(); }
    TzvConfig& config() { return m_workspace.preferences(); }
    Prompter& prompter() { return m_workspace.prompter(); }
    Desktop& desktop() { return m_workspace.desktop(); }
    // False until the end of the window's first show.
    bool windowShown() const { return m_windowShown; }

    // ---- navigation ----
    // Follows link 1 to 14: marks it, sets the heading, shows its page.
    void followLink(int number);
    void nextLink();
    void previousLink();
    int currentLink() const { return m_navigation.current(); }
    NavigationPane& navigationPane() const { return *m_navigationPane; }
    const Navigation& navigation() const { return m_navigation; }

    // ---- commands ----
    // The work a command does. A command without a handler says that it is not available yet.
    void setCommandHandler(Command command, CommandHandler handler);
    bool hasCommandHandler(Command command) const;
    // Runs a command as its controls do; an Error it throws is shown in an error box.
    void runCommand(Command command);
    // The menu item or tool bar button of the command table with that objectName.
    QAction* commandAction(const QString& objectName) const;
    // The page or bar button of the command table with that objectName.
    QPushButton* commandButton(const QString& objectName) const;
    // Makes another widget follow an enable rule (the Finish page's rating boxes and comments).
    void enableBy(QWidget* widget, EnableRule rule);
    // The state the enable rules read, taken from the session and the recent-report list.
    CommandState commandState() const;
    // Applies every enable rule again. Runs whenever the session's state changes.
    void updateCommands();
    // The pop-up menu with "Move Selected Item" for the section lists.
    QMenu* moveItemMenu() const;

    // ---- pages ----
    // The page's frame: put a page's widget into it with PageFrame::setContent.
    PageFrame* page(MainPage page) const;
    HomePage* homePage() const { return m_home; }
    // Refills the Home page's report list from the report index.
    void refillReportList();

    // ---- view ----
    MenuStyle menuStyle() const { return m_style; }
    void applyMenuStyle(MenuStyle style);
    bool isNavigationPaneVisible() const;
    void setNavigationPaneVisible(bool visible);
    // The pane's width, kept while the pane is hidden.
    int navigationPaneWidth() const { return m_navigationWidth; }
    void setNavigationPaneWidth(int width);
    bool isStatusBarVisible() const;
    void setStatusBarVisible(bool visible);
    // The first status bar panel: the open report's number, cut with an ellipsis.
    void setStatusReportNo(const QString& reportNo);
    // The last status bar panel: what finished work wrote where, with a link that opens the folder.
    void tellFinishedWork(const QString& message, const QString& folder);
    QString finishedWorkText() const;

signals:
    // The Inspect page was shown for section 1 to 9 while a report is open: list its categories.
    void sectionShown(int section);
    // The first show is about to apply the preferences: clear the general-information fields, set the
    // rating explanation.
    void showing();
    // The first show is complete.
    void shown();
    // The window painted for the first time.
    void firstPainted();
    // A menu item, tool bar button or page button is about to run its command: what is being typed in a
    // field goes into its document first, wherever the focus is.
    void commandStarting();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createCentralArea();
    void createStatusBar();
    void prepare();
    void firstShow();
    void applyStyleSheet(); // the look of the current menu style

    Workspace& m_workspace;
    const DataFolders& m_folders;
    TzvConfig& m_config;
    Prompter& m_prompter;
    Desktop& m_desktop;
    TInspections& m_index;
    TzvWinRestore& m_mainValues;
    ReportSession* m_session;
    WinRestoreHook* m_winRestoreHook = nullptr;

    Navigation m_navigation;
    MenuStyle m_style = kInitialMenuStyle;
    AdaptiveColors m_adaptive;
    int m_navigationWidth = 175;
    bool m_windowShown = false;
    bool m_painted = false;
    bool m_closed = false;

    CommandBar* m_commands = nullptr;
    QSplitter* m_splitter = nullptr;
    NavigationPane* m_navigationPane = nullptr;
    ColorPanel* m_client = nullptr;
    ColorPanel* m_work = nullptr;
    ColorPanel* m_buttonBar = nullptr;
    PanelHeader* m_caption = nullptr;
    QStackedWidget* m_pages = nullptr;
    HomePage* m_home = nullptr;
    QList<PageFrame*> m_pageFrames;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    TellLabel* m_statusReportNo = nullptr;
    QLabel* m_statusFinished = nullptr;
    QString m_finishedFolder;
};

} // namespace tavistra

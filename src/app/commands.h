#pragma once

// The main window's commands: every menu item, tool bar button and page button, what it runs, its
// caption and shortcut, and the rule that enables it.

#include "app/menustyles.h"

#include <QString>
#include <QStringList>
#include <span>

namespace tavistra {

// What a control runs. Several controls may run the same command.
enum class Command {
    NewReport,
    ShowReports, // File "&Open Report ...": only shows the Home page
    OpenSelectedReport,
    DeleteSelectedReport,
    OpenMasterTemplates,
    Reopen1,
    Reopen2,
    Reopen3,
    Reopen4,
    Save,
    CloseReport,
    CreateHtmlReport,
    CreateRtfReport,
    CreatePdfReport,
    EmailReport,
    PrepareReportFiles,
    Exit,
    StyleXpVista,
    StyleOfficeXp,
    StyleOffice2003,
    StyleOfficeAdaptive,
    NavigationPane,
    StatusBar,
    CdDvdBurner,
    AddressBook,
    Backup,
    Restore,
    AutoSpellCheck,
    CheckSpellingAsYouType,
    MoreDictionaries,
    ConfigureSpellCheck,
    ServiceLoadCalculator,
    Preferences,
    Help,
    CheckForUpdates,
    Website,
    About,
    ViewSummaryItems,
    ViewFinishedReport,
    MoveSelectedItem,
    Undo,
    Redo,
    SaveReportAsZip,
    CopyReportToFolder,
    CreateRepairList,
    Synchronise,
};

enum class EnableRule {
    Always,
    ReportOpen,            // an inspection report is open (not the master templates)
    ReportOrTemplatesOpen, // a report or the master templates are open
    FinishedReport,        // the open report has a finished report to prepare or view
    RecentEntry,           // its recent-report caption is not "Empty"
    Selection,             // the window that shows it decides (pop-up items)
};

// Where a control lives. Menu controls name their menu ("File", "File/&Reopen", "View/Menu Style").
enum class Place { Menu, ToolBar, HomePage, FinishPage, ButtonBar, PopupMenu };

struct CommandControl {
    QString objectName;
    Place place;
    QString menu; // menu path for Place::Menu; the pop-up menu's objectName for Place::PopupMenu
    QString caption;
    QString shortcut; // portable key sequence text ("Ctrl+S"), empty for none
    Command command;
    EnableRule rule;
    bool checkable = false;
    bool separatorBefore = false;
};

// A menu of the menu bar or a sub-menu; the path names its place ("File", "File/&Reopen").
struct MenuInfo {
    QString path;
    QString objectName;
    QString caption;
};
// Menus in the order they are built: every parent before its sub-menus.
std::span<const MenuInfo> commandMenus();

// Every control, menus in menu order, then the tool bar, the pages, the button bar and pop-ups.
std::span<const CommandControl> commandControls();
// The control with that objectName, or nullptr.
const CommandControl* findCommandControl(const QString& objectName);

// What the enable rules look at.
struct CommandState {
    bool reportOpen = false;      // an inspection report is open
    bool masterTemplates = false; // the master templates are open instead
    bool finishedReport = false;  // its report was generated, or its general document says Completed
    QStringList recent;           // captions of the four recent-report items (LastOpen1..4)
};

// The text recent-report items show while they hold no report.
QString emptyRecentEntry();

bool isEnabled(const CommandControl& control, const CommandState& state);
// A rule on its own; `recent` is the recent-report slot (0 to 3) a RecentEntry rule looks at.
bool ruleAllows(EnableRule rule, const CommandState& state, int recent = -1);

// The recent-report slot (0 to 3) a Reopen command stands for, or -1.
int recentSlot(Command command);

// The View > Menu Style command of a style, and the style a command chooses.
MenuStyle styleOfCommand(Command command);
Command commandOfStyle(MenuStyle style);

} // namespace tavistra

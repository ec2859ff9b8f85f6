/*
 * Keeps the menus and controls of the main window as two constant tables and answers questions
 * about them: which control has a name, whether it is enabled, which recent slot or menu style a
 * command stands for. Both tables are built on first use and do not change afterwards, so the
 * spans and pointers handed out stay valid while the program runs. No program state is kept here:
 * the caller passes a CommandState, and isEnabled combines it with the rule and command of one row
 * through ruleAllows.
 */
#include "app/commands.h"

#include <array>
#include <vector>

namespace tavistra {

namespace {

using enum Command;
using enum EnableRule;

// A control row and its menu row are linked by this path text alone, so both tables take it from
// the same constant. The ampersand in "File/&Reopen" belongs to the path: "File/Reopen" would be a
// different one.
const QString kFile = QStringLiteral("File");
const QString kReopen = QStringLiteral("File/&Reopen");
const QString kEdit = QStringLiteral("Edit");
const QString kView = QStringLiteral("View");
const QString kStyle = QStringLiteral("View/Menu Style");
const QString kTools = QStringLiteral("Tools");
const QString kHelp = QStringLiteral("Help");

// The parameters end with separatorBefore and then checkable, while the struct has them the other
// way round. Both are bool, so a mix-up would still compile; the return below puts them in the
// struct's order. Texts are read as Latin-1, one character per byte, so a UTF-8 accent in a
// caption would turn into two wrong characters.
CommandControl menuItem(const char* name, const QString& menu, const char* caption, Command command,
                        EnableRule rule = Always, const char* shortcut = "", bool separatorBefore = false,
                        bool checkable = false) {
    return {QString::fromLatin1(name),
            Place::Menu,
            menu,
            QString::fromLatin1(caption),
            QString::fromLatin1(shortcut),
            command,
            rule,
            checkable,
            separatorBefore};
}

// A check item has no shortcut and is always enabled. The final true is checkable, which a direct
// menuItem call leaves false.
CommandControl checkItem(const char* name, const QString& menu, const char* caption, Command command,
                         bool separatorBefore = false) {
    return menuItem(name, menu, caption, command, Always, "", separatorBefore, true);
}

// For controls outside the menus: menu path and shortcut stay empty and the control is not
// checkable. Shortcuts thus sit on the menu rows alone, so Ctrl+S is listed once, at mnuSave, and
// not again at tbSave. Qt treats one key on two active actions as ambiguous and runs neither.
CommandControl control(const char* name, Place place, const char* caption, Command command,
                       EnableRule rule = Always, bool separatorBefore = false) {
    return {QString::fromLatin1(name),
            place,
            {},
            QString::fromLatin1(caption),
            {},
            command,
            rule,
            false,
            separatorBefore};
}

CommandControl tool(const char* name, const char* caption, Command command, EnableRule rule = Always,
                    bool separatorBefore = false) {
    return control(name, Place::ToolBar, caption, command, rule, separatorBefore);
}

// Each sub-menu row follows its parent, kReopen after kFile and kStyle after kView, so a builder
// going from top to bottom finds the parent already made. The last row is the pop-up menu, whose
// path is its own object name and which has no caption. A new row needs the size 8 raised here and
// in the local table.
const std::array<MenuInfo, 8>& menuTable() {
    static const std::array<MenuInfo, 8> table{{
        {kFile, QStringLiteral("mnuFile"), QStringLiteral("File")},
        {kReopen, QStringLiteral("mnuReopen"), QStringLiteral("&Reopen")},
        {kEdit, QStringLiteral("mnuEdit"), QStringLiteral("Edit")},
        {kView, QStringLiteral("mnuView"), QStringLiteral("View")},
        {kStyle, QStringLiteral("mnuMenuStyle"), QStringLiteral("Menu Style")},
        {kTools, QStringLiteral("mnuTools"), QStringLiteral("Tools")},
        {kHelp, QStringLiteral("mnuHelp"), QStringLiteral("Help")},
        {QStringLiteral("puMoveItem"), QStringLiteral("puMoveItem"), {}},
    }};
    return table;
}

// The row order is the order of display within a place, and separatorBefore refers to the row it
// stands in, so moving a row moves its separator too. The rule belongs to the control and not to
// the command: PrepareReportFiles needs only an open report from mnuBurnCD and tbBurn, but a
// finished one from btnPrepareFiles. When a command appears in several places, check the rule of
// each row.
const std::vector<CommandControl>& controlTable() {
    static const std::vector<CommandControl> table{
        // File
        menuItem("mnuNewReport", kFile, "&New Report", NewReport),
        menuItem("mnuOpenReport", kFile, "&Open Report ...", ShowReports),
        menuItem("mnuOpenMasterTemplates", kFile, "Open Master &Templates", OpenMasterTemplates),
        menuItem("mnuLastOpen1", kReopen, "Empty", Reopen1, RecentEntry),
        menuItem("mnuLastOpen2", kReopen, "Empty", Reopen2, RecentEntry),
        menuItem("mnuLastOpen3", kReopen, "Empty", Reopen3, RecentEntry),
        menuItem("mnuLastOpen4", kReopen, "Empty", Reopen4, RecentEntry),
        menuItem("mnuSave", kFile, "&Save", Save, ReportOrTemplatesOpen, "Ctrl+S", true),
        menuItem("mnuCloseReport", kFile, "&Close Report", CloseReport, ReportOrTemplatesOpen),
        menuItem("mnuCreateRTF", kFile, "Create Report (&RTF)", CreateRtfReport, ReportOpen, "", true),
        menuItem("mnuCreateHTML", kFile, "Create Report (&HTML)", CreateHtmlReport, ReportOpen),
        menuItem("mnuCreatePDF", kFile, "Create Report (&PDF)", CreatePdfReport, ReportOpen),
        menuItem("mnuCreateRepairList", kFile, "Create Repair &List", CreateRepairList, ReportOpen),
        menuItem("mnuEmailReport", kFile, "E-mail Report to Client...", EmailReport, FinishedReport),
        menuItem("mnuBurnCD", kFile, "Burn CD", PrepareReportFiles, ReportOpen),
        menuItem("mnuSaveZip", kFile, "Save Report As ZIP...", SaveReportAsZip, FinishedReport),
        menuItem("mnuCopyToFolder", kFile, "Copy Report To Folder...", CopyReportToFolder, FinishedReport),
        menuItem("mnuSynchronise", kFile, "S&ynchronise Now", Synchronise, Always, "", true),
        menuItem("mnuExit", kFile, "E&xit", Exit, Always, "Alt+X", true),
        // Edit: the section editor enables them from its history.
        menuItem("mnuUndo", kEdit, "&Undo", Undo, Selection, "Ctrl+Z"),
        menuItem("mnuRedo", kEdit, "&Redo", Redo, Selection, "Ctrl+Shift+Z"),
        // View
        checkItem("mnuStyleXPVista", kStyle, "XP / Vista", StyleXpVista),
        checkItem("mnuStyleOfficeXP", kStyle, "Office XP", StyleOfficeXp),
        checkItem("mnuStyleOffice2003", kStyle, "Office 2003", StyleOffice2003),
        checkItem("mnuStyleOfficeAdaptive", kStyle, "Office Adaptive", StyleOfficeAdaptive),
        checkItem("mnuNavigationPane", kView, "Navigation Pane", NavigationPane, true),
        checkItem("mnuStatusBar", kView, "StatusBar", StatusBar),
        // Tools
        menuItem("mnuBurner", kTools, "CD/DVD Burner", CdDvdBurner),
        menuItem("mnuAddressBook", kTools, "Address Book", AddressBook),
        menuItem("mnuBackup", kTools, "Backup...", Backup, Always, "", true),
        menuItem("mnuRestore", kTools, "Restore...", Restore),
        checkItem("mnuAutoSpellCheck", kTools, "Auto Spell Check", AutoSpellCheck, true),
        checkItem("mnuCheckSpellingAsYouType", kTools, "Check Spelling As You Type", CheckSpellingAsYouType),
        menuItem("mnuMoreDictionaries", kTools, "More Dictionaries...", MoreDictionaries),
        menuItem("mnuConfigureSpellCheck", kTools, "Configure Spell Check...", ConfigureSpellCheck),
        menuItem("mnuServiceLoad", kTools, "Service Load Calculator...", ServiceLoadCalculator, Always, "",
                 true),
        menuItem("mnuPreferences", kTools, "Preferences...", Preferences, Always, "", true),
        // Help
        menuItem("mnuHelpContents", kHelp, "Help", Help, Always, "F1"),
        menuItem("mnuCheckUpdates", kHelp, "Check for updates...", CheckForUpdates, Always, "", true),
        menuItem("mnuWebsite", kHelp, "Website...", Website),
        menuItem("mnuAbout", kHelp, "About", About, Always, "", true),
        // Tool bar
        tool("tbNew", "New", NewReport),
        tool("tbOpen", "Open", ShowReports),
        tool("tbSave", "Save", Save, ReportOrTemplatesOpen),
        tool("tbClose", "Close", CloseReport, ReportOrTemplatesOpen),
        tool("tbHTML", " HTML ", CreateHtmlReport, ReportOpen, true),
        tool("tbRTF", "  RTF  ", CreateRtfReport, ReportOpen),
        tool("tbBurn", "Burn", PrepareReportFiles, ReportOpen),
        tool("tbBurner", "Burner", CdDvdBurner),
        tool("tbAddress", "Address", AddressBook, Always, true),
        tool("tbBackup", "Backup", Backup),
        tool("tbRestore", "Restore", Restore),
        tool("tbConfigure", "Configure", Preferences),
        tool("tbHelp", "Help", Help, Always, true),
        tool("tbWebsite", "Website", Website),
        // Pages and the button bar
        control("btnOpenReport", Place::HomePage, "&Open Report", OpenSelectedReport),
        control("btnDeleteReport", Place::HomePage, "&Delete Report", DeleteSelectedReport),
        control("btnNewReport", Place::HomePage, "&Start A New Report", NewReport),
        control("btnViewSummary", Place::FinishPage, "View Summary Items", ViewSummaryItems, ReportOpen),
        control("btnCreateHTML", Place::FinishPage, "Create Report (HTML)", CreateHtmlReport, ReportOpen),
        control("btnCreateRTF", Place::FinishPage, "Create Report (RTF)", CreateRtfReport, ReportOpen),
        control("btnCreatePDF", Place::FinishPage, "Create Report (PDF)", CreatePdfReport, ReportOpen),
        control("btnCreateRepairList", Place::FinishPage, "Create Repair List", CreateRepairList, ReportOpen),
        control("btnViewReport", Place::FinishPage, "View Finished Report", ViewFinishedReport,
                FinishedReport),
        control("btnPrepareFiles", Place::FinishPage, "Prepare Report Files", PrepareReportFiles,
                FinishedReport),
        control("btnSaveZip", Place::FinishPage, "Save Report As ZIP...", SaveReportAsZip, FinishedReport),
        control("btnCopyToFolder", Place::FinishPage, "Copy Report To Folder...", CopyReportToFolder,
                FinishedReport),
        control("btnEmailReport", Place::FinishPage, "E-mail Report to Client...", EmailReport,
                FinishedReport),
        control("btnClose", Place::ButtonBar, "&Close", Exit),
        // Pop-up menu of the section lists
        {QStringLiteral("mnuMoveItem"),
         Place::PopupMenu,
         QStringLiteral("puMoveItem"),
         QStringLiteral("Move Selected Item"),
         {},
         MoveSelectedItem,
         Selection},
    };
    return table;
}

} // namespace

// The span refers to the static table, so callers may keep it; nothing is copied.
std::span<const MenuInfo> commandMenus() {
    return menuTable();
}

std::span<const CommandControl> commandControls() {
    return controlTable();
}

// Compares exactly, including case, and returns the first match, so object names have to be
// unique: a second row with the same name would not be found. The pointer leads into the static
// table and must not be deleted.
const CommandControl* findCommandControl(const QString& objectName) {
    for (const auto& entry : controlTable())
        if (entry.objectName == objectName)
            return &entry;
    return nullptr;
}

// ruleAllows compares captions with this text, and the four mnuLastOpen rows spell it out as their
// starting caption. If the word changes in one place only, an unused entry becomes enabled.
QString emptyRecentEntry() {
    return QStringLiteral("Empty");
}

// Turns the one-based command names into zero-based indexes of CommandState::recent, so Reopen3
// gives 2. The cases are written out so that the order of the enum does not matter.
int recentSlot(Command command) {
    switch (command) {
    case Reopen1:
        return 0;
    case Reopen2:
        return 1;
    case Reopen3:
        return 2;
    case Reopen4:
        return 3;
    default:
        return -1;
    }
}

// For a command that is not a Reopen the slot is -1, which does no harm because only the
// RecentEntry rule reads it.
bool isEnabled(const CommandControl& control, const CommandState& state) {
    return ruleAllows(control.rule, state, recentSlot(control.command));
}

// reportOpen and masterTemplates are tested separately: with both set, ReportOpen refuses while
// ReportOrTemplatesOpen allows. FinishedReport is ReportOpen with one more condition, so
// finishedReport alone enables nothing.
bool ruleAllows(EnableRule rule, const CommandState& state, int recent) {
    switch (rule) {
    case Always:
        return true;
    case ReportOpen:
        return state.reportOpen && !state.masterTemplates;
    case ReportOrTemplatesOpen:
        return state.reportOpen || state.masterTemplates;
    case FinishedReport:
        return state.reportOpen && !state.masterTemplates && state.finishedReport;
    case RecentEntry:
        // The range tests have to come before at(), which requires a valid index. A list shorter
        // than four is allowed: with recent holding "House" and "Empty", slot 0 is enabled, slot 1
        // is not because of its text, and slots 2 and 3 are not because they lie past the end. The
        // default slot of -1 also gives false.
        return recent >= 0 && recent < state.recent.size() && state.recent.at(recent) != emptyRecentEntry();
    case Selection:
        // True here means no objection, not that something is selected. mnuUndo and mnuRedo have
        // this rule as well, so they pass even when no report is open.
        return true;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new rule lacks a case; until it has one, its controls stay disabled.
    return false;
}

// Any command that is not a style command also gives XpVista, Save for example, so ask only for
// the four style commands.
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

// The inverse of styleOfCommand: a style turned into its command and back is unchanged. A new
// style needs a case in both functions, or it falls back to XP / Vista.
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

} // namespace tavistra

/*
 * Checks the table that ties menu items, toolbar buttons and page buttons to commands, and the
 * rules that enable them. The tests look controls up by object name and pass them to isEnabled
 * with a small CommandState, so no window is built. One parameterized test covers the rules that
 * depend on what is open, and separate tests cover the recent-report slots, the captions and
 * shortcuts, and the consistency of the table as a whole.
 */
#include "app/commands.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// An empty state: no report, no master templates, not finished, and no recent captions.
CommandState noReport() {
    return {};
}
CommandState reportOpen() {
    return {true, false, false, {}};
}
CommandState finishedReport() {
    return {true, false, true, {}};
}
// The second flag stands for the master templates. The first stays false, because open templates
// do not count as an open report.
CommandState masterTemplates() {
    return {false, true, false, {}};
}

// One row of expectations: a control and whether it is enabled in each of the four states built
// above, in the same order. The row for mnuSave, for example, reads false, true, true, true: off
// with nothing open, on in the other three states.
struct EnableCase {
    const char* objectName;
    bool none;
    bool open;
    bool finished;
    bool templates;
};

class EnableRules : public ::testing::TestWithParam<EnableCase> {};

// The name is asserted before use, since a misspelled one gives a null control and the checks
// below dereference it. The messages name both control and state, because a single case makes four
// checks.
TEST_P(EnableRules, FollowTheOpenReport) {
    const EnableCase& c = GetParam();
    const CommandControl* control = findCommandControl(QString::fromLatin1(c.objectName));
    ASSERT_NE(control, nullptr) << c.objectName;
    EXPECT_EQ(isEnabled(*control, noReport()), c.none) << c.objectName << " with no report";
    EXPECT_EQ(isEnabled(*control, reportOpen()), c.open) << c.objectName << " with a report open";
    EXPECT_EQ(isEnabled(*control, finishedReport()), c.finished) << c.objectName << " with a finished report";
    EXPECT_EQ(isEnabled(*control, masterTemplates()), c.templates)
        << c.objectName << " with the master templates";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, EnableRules,
    ::testing::Values(
        // always there
        EnableCase{"mnuNewReport", true, true, true, true}, EnableCase{"tbOpen", true, true, true, true},
        EnableCase{"btnOpenReport", true, true, true, true}, EnableCase{"mnuExit", true, true, true, true},
        EnableCase{"mnuPreferences", true, true, true, true}, EnableCase{"btnClose", true, true, true, true},
        // save and close: a report or the master templates
        EnableCase{"mnuSave", false, true, true, true}, EnableCase{"mnuCloseReport", false, true, true, true},
        EnableCase{"tbSave", false, true, true, true}, EnableCase{"tbClose", false, true, true, true},
        // a report, never the master templates
        EnableCase{"mnuCreateRTF", false, true, true, false},
        EnableCase{"mnuCreateHTML", false, true, true, false},
        EnableCase{"mnuBurnCD", false, true, true, false}, EnableCase{"tbHTML", false, true, true, false},
        EnableCase{"tbRTF", false, true, true, false}, EnableCase{"tbBurn", false, true, true, false},
        EnableCase{"btnViewSummary", false, true, true, false},
        EnableCase{"btnCreateHTML", false, true, true, false},
        EnableCase{"btnCreateRTF", false, true, true, false},
        // a finished report only
        EnableCase{"btnPrepareFiles", false, false, true, false},
        EnableCase{"btnViewReport", false, false, true, false}));

// The finished flag counts only together with an open report. Here it is set while the report flag
// is false, and both finished-report buttons must stay off.
TEST(Commands, FinishedFlagAloneEnablesNothing) {
    const CommandState stale{false, false, true, {}};
    EXPECT_FALSE(isEnabled(*findCommandControl("btnPrepareFiles"), stale));
    EXPECT_FALSE(isEnabled(*findCommandControl("btnViewReport"), stale));
}

// A recent slot is off when its caption is exactly "Empty". The comparison respects case, so slot
// 2 ("Empty") is off while slot 4 ("empty") is on like a real report number.
TEST(Commands, RecentItemsAreEnabledByTheirCaption) {
    CommandState state;
    state.recent = {"RPT000004", "Empty", "RPT000001", "empty"};
    const std::pair<const char*, bool> table[] = {
        {"mnuLastOpen1", true}, {"mnuLastOpen2", false}, {"mnuLastOpen3", true}, {"mnuLastOpen4", true}};
    for (const auto& [name, enabled] : table)
        EXPECT_EQ(isEnabled(*findCommandControl(name), state), enabled) << name;
    // without a list every slot is off
    EXPECT_FALSE(isEnabled(*findCommandControl("mnuLastOpen1"), CommandState{}));
}

// Several controls may share one command and still differ in caption. CreateRtfReport, for
// instance, is reached from a menu item, a toolbar button padded with spaces and a page button.
// The padding is part of the caption, so the comparison is exact.
TEST(Commands, ControlsRunTheirCommandsWithTheirCaptions) {
    struct Expected {
        const char* objectName;
        const char* caption;
        Command command;
        const char* shortcut;
    };
    const Expected table[] = {
        {"mnuSave", "&Save", Command::Save, "Ctrl+S"},
        {"mnuExit", "E&xit", Command::Exit, "Alt+X"},
        {"mnuCreateRTF", "Create Report (&RTF)", Command::CreateRtfReport, ""},
        {"tbRTF", "  RTF  ", Command::CreateRtfReport, ""},
        {"btnCreateRTF", "Create Report (RTF)", Command::CreateRtfReport, ""},
        {"tbHTML", " HTML ", Command::CreateHtmlReport, ""},
        {"mnuBurnCD", "Burn CD", Command::PrepareReportFiles, ""},
        {"btnPrepareFiles", "Prepare Report Files", Command::PrepareReportFiles, ""},
        {"mnuOpenReport", "&Open Report ...", Command::ShowReports, ""},
        {"btnNewReport", "&Start A New Report", Command::NewReport, ""},
        {"tbConfigure", "Configure", Command::Preferences, ""},
        {"btnClose", "&Close", Command::Exit, ""},
        {"mnuStatusBar", "StatusBar", Command::StatusBar, ""},
    };
    for (const auto& expected : table) {
        const CommandControl* control = findCommandControl(expected.objectName);
        ASSERT_NE(control, nullptr) << expected.objectName;
        EXPECT_EQ(control->caption, QString::fromLatin1(expected.caption)) << expected.objectName;
        EXPECT_EQ(control->command, expected.command) << expected.objectName;
        EXPECT_EQ(control->shortcut, QString::fromLatin1(expected.shortcut)) << expected.objectName;
    }
}

// Object names must be unique, because findCommandControl identifies a control by name alone.
TEST(Commands, TableIsConsistent) {
    QSet<QString> names;
    QSet<QString> menuPaths;
    for (const MenuInfo& menu : commandMenus())
        menuPaths.insert(menu.path);
    QSet<int> commands;
    for (const CommandControl& control : commandControls()) {
        EXPECT_FALSE(names.contains(control.objectName)) << control.objectName.toStdString();
        names.insert(control.objectName);
        commands.insert(static_cast<int>(control.command));
        // Only menu and popup entries name a parent menu, so only their path must exist in
        // commandMenus().
        if (control.place == Place::Menu || control.place == Place::PopupMenu) {
            EXPECT_TRUE(menuPaths.contains(control.menu)) << control.objectName.toStdString();
        }
    }
    // every command is reachable from some control
    for (int command = 0; command <= static_cast<int>(Command::MoveSelectedItem); ++command)
        EXPECT_TRUE(commands.contains(command)) << command;
    // Slots count from zero, so Reopen3 is index 2. A command that is not a recent item gives -1.
    EXPECT_EQ(recentSlot(Command::Reopen3), 2);
    EXPECT_EQ(recentSlot(Command::Save), -1);
}

} // namespace

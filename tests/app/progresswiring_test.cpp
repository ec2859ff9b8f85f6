// The inspection's progress in the real program windows: the counts beside the section links and the
// Finish page's list of required components with nothing ticked, whose links open the component.
#include "app/navigation.h"
#include "app/ui/navigationpane.h"
#include "app/ui/programwindows.h"
#include "app/workspace.h"
#include "editor/ui/inspectpage.h"
#include "fakes.h"
#include "store/mainvalues.h"
#include "store/reportsession.h"
#include "support/registry.h"
#include "support/ui/zvlistview.h"
#include "testpaths.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// Runs the real windows over a scratch data folder, with fakes for the prompts, the desktop and
// the pacing. The main window's registry key is emptied before and after each test, so stored
// window settings don't pass from one test to the next.
class ProgressWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        openRegistryKey(mainWindowRegKey())->remove(QString());
    }
    void TearDown() override { openRegistryKey(mainWindowRegKey())->remove(QString()); }

    void bookReport(TForm1& form) {
        // The timer has to be set before the command runs. The dialog is modal and blocks
        // runCommand(), and the zero timer fires inside the dialog's own event loop, where it
        // fills in the fields and presses Finish.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (const auto& [name, text] :
                 {std::pair{"edtFirstName1", "Jane"}, std::pair{"edtLastName1", "Roe"},
                  std::pair{"edtPhone", "555-0101"}, std::pair{"edtSiteAddr1", "12 Elm St"},
                  std::pair{"edtSiteCity", "Kingston"}})
                dialog->findChild<QLineEdit*>(QLatin1String(name))->setText(QLatin1String(text));
            dialog->findChild<QPushButton*>(QStringLiteral("btnFinish"))->click();
        });
        form.runCommand(Command::NewReport);
    }

    // Declared before the workspace, which is built from its path and from the three fakes.
    // Members are destroyed in reverse, so the workspace goes first.
    QTemporaryDir appData;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    Workspace workspace{DataFolders(appData.path(), test::resourcesDir()), prompter, desktop, pacer};
};

TEST_F(ProgressWiringTest, CountsFollowTheTicksAndTheFinishPageOpensWhatIsStillOpen) {
    ProgramWindows windows(workspace, pacer);
    TForm1& form = windows.form();
    // Reads the button afresh at each call, since its text changes as components are ticked.
    const auto roofingLink = [&form] {
        return form.findChild<QToolButton*>(NavigationPane::linkObjectName(Navigation::kRoofing))->text();
    };
    EXPECT_EQ(roofingLink(), "Roofing") << "no count without a report";
    bookReport(form);
    ASSERT_TRUE(form.session().isReportOpen());
    // A new report has nothing ticked in the shipped library's required components.
    EXPECT_EQ(roofingLink(), "Roofing  0/3");
    auto* stillOpen = form.findChild<QLabel*>(QStringLiteral("lblStillOpen"));
    ASSERT_NE(stillOpen, nullptr);
    EXPECT_TRUE(stillOpen->text().contains("<br>Roofing: <a href=\"#0\">Roof Covering</a>"))
        << stillOpen->text().toStdString();

    // Stands in for a click on the link: the label sends the same signal with the link's href,
    // here "#0" for Roof Covering.
    emit stillOpen->linkActivated(QStringLiteral("#0"));
    EXPECT_EQ(form.currentLink(), Navigation::kRoofing);
    auto* page = form.findChild<InspectPage*>();
    TzvListView* components = page->list(SectionList::Components);
    // A current row of -1 would mean that nothing was selected, and the checks below use the row
    // as an index.
    ASSERT_GE(components->currentIndex().row(), 0);
    EXPECT_EQ(components->rows().text(components->currentIndex().row(), 0), "Roof Covering");
    EXPECT_EQ(components->rows().rowState(components->currentIndex().row()), 1) << "drawn as still open";

    // Ticking one narrative is enough to settle the component. The count goes from 0/3 to 1/3, the
    // name leaves the Finish page's list and the row loses its open state.
    page->list(SectionList::Narratives)->toggleCheck(0);
    EXPECT_EQ(roofingLink(), "Roofing  1/3");
    EXPECT_FALSE(stillOpen->text().contains("Roof Covering"));
    EXPECT_EQ(components->rows().rowState(components->currentIndex().row()), 0);
    // Undo must bring the count back as well as the tick, so the link goes from 1/3 to 0/3.
    form.runCommand(Command::Undo);
    EXPECT_EQ(roofingLink(), "Roofing  0/3");
}

} // namespace
} // namespace tavistra

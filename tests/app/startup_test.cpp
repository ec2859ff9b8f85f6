/*
 * Builds the whole set of program windows over a temporary data folder and checks what a start
 * takes from stored values and what it asks. Stored values live under the main window's registry
 * key, which outlasts a single test, so the tests clear it when they finish. One test stores an
 * earlier run before it builds the windows; the other starts twice on one workspace to see what
 * the first start remembered.
 */
#include "app/ui/programwindows.h"
#include "app/ui/reportwiring.h"
#include "app/ui/updatewiring.h"
#include "app/workspace.h"
#include "fakes.h"
#include "store/mainvalues.h"
#include "support/registry.h"
#include "testpaths.h"
#include "tools/ui/companydialog.h"
#include "tools/ui/configuredialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// The values a previous run stored: an update location, checks when the program starts, the third
// burner with its path.
void storeEarlierRun() {
    TzvWinRestore stored;
    setupMainWindowValues(stored);
    stored.AppValues.setValue(QStringLiteral("UpdateURL"), QStringLiteral("https://updates.example.org/"));
    // Both choices are stored as zero-based indexes: 0 here is shown as "When the program starts",
    // and 2 below selects the third burner.
    stored.AppValues.setValue(QStringLiteral("Schedule"), 0);
    stored.AppValues.setValue(QStringLiteral("BurnApp"), 2);
    stored.AppValues.setValue(QStringLiteral("BurnAppPath"), QStringLiteral("/usr/bin/xfburn"));
    // The key must be the one the main window reads, and must be set before save(), or the windows
    // would not find these values.
    stored.RegKey = mainWindowRegKey();
    stored.save(nullptr);
}

TEST(StartUp, WindowsBuiltInTheProgramsOrderSeeTheStoredValues) {
    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    // Clearing comes before storing: the other way round would wipe the earlier run this test
    // depends on.
    openRegistryKey(mainWindowRegKey())->remove(QString());
    storeEarlierRun();
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    Workspace workspace(DataFolders(appData.path(), test::resourcesDir()), prompter, desktop, pacer);

    ProgramWindows windows(workspace, pacer);

    const TfrmConfigure& preferences = windows.reports().preferencesWindow();
    EXPECT_EQ(preferences.findChild<QLineEdit*>(QStringLiteral("edtUpdateURL"))->text(),
              "https://updates.example.org/");
    EXPECT_EQ(preferences.findChild<QComboBox*>(QStringLiteral("cbSchedule"))->currentText(),
              "When the program starts");
    EXPECT_EQ(preferences.burner(), 2);
    EXPECT_EQ(preferences.findChild<QLineEdit*>(QStringLiteral("edtNeroPath"))->text(), "/usr/bin/xfburn");
    // The splash keeps the window hidden for a while; the first look at the schedule comes meanwhile.
    QTest::qWait(UpdateSchedule::kHousekeepingDelay + 150);
    EXPECT_TRUE(windows.updates().schedule().startCheckPending()) << "the check at start is due";
    EXPECT_TRUE(prompter.shown.isEmpty());
    openRegistryKey(mainWindowRegKey())->remove(QString());
}

TEST(StartUp, TheFirstStartAsksForTheCompanyOnce) {
    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    Workspace workspace(DataFolders(appData.path(), test::resourcesDir()), prompter, desktop, pacer);
    int asked = 0;
    // Answers the question when it comes, as the person would: skips it.
    auto startAndShow = [&] {
        // The windows are destroyed at the end of each call while the workspace stays, so the
        // second call is a new start over the same folders.
        ProgramWindows windows(workspace, pacer);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // A modal dialog runs its own event loop, in which the timer still fires, so the
            // question can be answered while it blocks. The cast gives null when no modal window
            // is open or it is another one, and that tick does nothing.
            if (auto* company = qobject_cast<TfrmCompany*>(QApplication::activeModalWidget())) {
                ++asked;
                QTest::mouseClick(company->findChild<QPushButton*>(QStringLiteral("btnSkip")),
                                  Qt::LeftButton);
            }
        });
        // The timer must run before show(), because the question may already come up there.
        answer.start(20);
        windows.form().show();
        QTest::qWait(300);
    };
    startAndShow();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(workspace.folders().configFile()));
    startAndShow();
    EXPECT_EQ(asked, 1) << "a later start does not ask again";
    openRegistryKey(mainWindowRegKey())->remove(QString());
}

} // namespace
} // namespace tavistra

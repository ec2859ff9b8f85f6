/*
 * Triggers the spelling actions of a real main window and checks what each leaves in the
 * preferences file, the spell checker's options or the recorded desktop calls. The fixture joins a
 * temporary data folder, fake services and one workspace. Each test sets its preferences first,
 * then calls shownWindow(), which attaches the wiring before the window shows, and only then looks
 * up actions by object name.
 */
#include "app/ui/mainwindow.h"
#include "app/ui/spellwiring.h"
#include "app/workspace.h"
#include "editor/spellchecker.h"
#include "fakes.h"
#include "store/mainvalues.h"
#include "store/preferences.h"
#include "support/registry.h"
#include "testpaths.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

class SpellWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(appData.isValid());
        openRegistryKey(mainWindowRegKey())->remove(QString()); // a first run: no stored values
        // config refers to the workspace's own preferences, so this assignment resets what the
        // window will read, not a copy.
        config = TzvConfig::master();
    }
    DataFolders folders() const { return DataFolders(appData.path(), test::resourcesDir()); }
    std::unique_ptr<TForm1> shownWindow() {
        auto form = std::make_unique<TForm1>(workspace);
        wiring = new SpellWiring(*form, workspace);
        form->resize(1024, 700);
        form->show();
        return form;
    }
    QAction* action(const TForm1& form, const char* name) {
        return form.findChild<QAction*>(QString::fromLatin1(name));
    }

    QTemporaryDir appData;
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    // Members are built in declaration order: folders() reads appData and the constructor takes
    // the three fakes, so all four must stand above this line.
    Workspace workspace{folders(), prompter, desktop, pacer};
    TzvConfig& config = workspace.preferences();
    SpellWiring* wiring = nullptr;
};

TEST_F(SpellWiringTest, AutoSpellCheckIsKeptInThePreferences) {
    config.setFlag(u"AutoSpellCheck", true);
    const auto form = shownWindow();
    EXPECT_TRUE(action(*form, "mnuAutoSpellCheck")->isChecked()); // from the preference at show
    action(*form, "mnuAutoSpellCheck")->trigger();
    // Reading the file into a fresh store shows that the trigger itself saved the change, not just
    // altered it in memory.
    TzvConfig stored;
    stored.loadFromFile(folders().configFile());
    EXPECT_FALSE(stored.flag(u"AutoSpellCheck"));
    EXPECT_FALSE(config.flag(u"AutoSpellCheck"));
}

TEST_F(SpellWiringTest, CheckingAsYouTypeIsItsOwnStoredChoice) {
    const auto form = shownWindow();
    QAction* asYouType = action(*form, "mnuCheckSpellingAsYouType");
    EXPECT_TRUE(asYouType->isChecked()); // on for a new user
    asYouType->trigger();
    EXPECT_FALSE(wiring->checker().options().checkAsYouType);
    EXPECT_FALSE(action(*form, "mnuAutoSpellCheck")->isChecked());
    // A second checker on the same folders stands for the next run of the program.
    const SpellChecker later(folders().program(), SpellFiles::inDataFolder(folders().data()));
    EXPECT_FALSE(later.options().checkAsYouType);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_F(SpellWiringTest, MoreDictionariesOpensItsAddress) {
    const auto form = shownWindow();
    action(*form, "mnuMoreDictionaries")->trigger();
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].what, "openUrl");
    EXPECT_TRUE(desktop.calls[0].target.startsWith("https://"));
}

} // namespace
} // namespace tavistra

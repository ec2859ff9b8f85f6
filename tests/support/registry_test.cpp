/*
 * Checks how a registry-style key is split into an organization, an application and a group, and
 * how a command that throws is cut short and reported. The key tests write through openRegistryKey
 * and read the file back with a plain QSettings, so they prove the path and format on disk.
 */
#include "fakes.h"
#include "support/command.h"
#include "support/registry.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace tavistra;

TEST(Registry, KeyMapsToIniFileAndGroup) {
    const auto location = registryLocation(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"));
    EXPECT_EQ(location.organization, "Orlenwick");
    EXPECT_EQ(location.application, "Tavistra");
    EXPECT_EQ(location.group, "Main");
    // The two parts after Software name folder and file; the rest is joined with slashes, so C\D
    // becomes C/D.
    EXPECT_EQ(registryLocation(QStringLiteral("Software\\A\\B\\C\\D")).group, "C/D");
    EXPECT_THROW(registryLocation(QStringLiteral("Software\\OnlyOne")), Error);
}

TEST(Registry, ValuesPersistInTheUsersConfigFolder) {
    {
        // The block releases settings before the file is checked, because QSettings may hold back
        // writes until it is destroyed.
        auto settings = openRegistryKey(QStringLiteral("Software\\Orlenwick\\Tavistra\\Main"));
        settings->setValue("Skin", "Office Adaptive");
    }
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orlenwick/Tavistra.conf";
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    QSettings ini(file, QSettings::IniFormat);
    EXPECT_EQ(ini.value("Main/Skin").toString(), "Office Adaptive");
}

TEST(Command, ErrorStopsTheCommandAndIsShown) {
    test::FakePrompter prompter;
    bool after = false;
    EXPECT_FALSE(runCommand(prompter, [&] {
        throw Error("Could not create directory: /x");
        after = true;
    }));
    EXPECT_FALSE(after);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Could not create directory: /x");
    EXPECT_EQ(prompter.shown[0].icon, PromptIcon::Error);
    EXPECT_TRUE(runCommand(prompter, [] {}));
}

/*
 * Tests the About box and what feeds it (memory figures, help pages and web addresses), and also
 * the copy progress window. Parsers and text functions get fixed input with exact results, while
 * the About box shows values of the running machine, so there only the form of the text is
 * checked. `FakeDesktop` records what would be opened, which lets clicks be checked without a
 * browser. The web address test changes stored settings, so it removes each one before reading the
 * built-in address.
 */
#include "app/help.h"
#include "app/systemmemory.h"
#include "app/ui/about.h"
#include "app/ui/copyprogress.h"
#include "app/weblinks.h"
#include "fakes.h"
#include "store/mainvalues.h"
#include "support/registry.h"
#include "support/ui/telllabel.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// The load is the share of memory that is not available: (16000000 - 4000000) / 16000000 = 75%.
// Counting MemFree instead would give about 94%, so the figures tell the two apart.
TEST(SystemMemory, ReadsTotalAndLoadFromMemInfo) {
    const auto status = parseMemInfo("MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                                     "MemAvailable:    4000000 kB\nBuffers:          100 kB\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->totalBytes, 16000000LL * 1024);
    EXPECT_EQ(status->loadPercent, 75);
    // an old kernel without MemAvailable counts free memory
    EXPECT_EQ(parseMemInfo("MemTotal: 1000 kB\nMemFree: 250 kB\n")->loadPercent, 75);
    // A missing or unreadable MemTotal gives no result at all, since there is nothing to take a
    // percentage of.
    EXPECT_FALSE(parseMemInfo("MemFree: 250 kB\n"));
    EXPECT_FALSE(parseMemInfo("MemTotal: lots kB\n"));
    EXPECT_FALSE(parseMemInfo(""));
    EXPECT_TRUE(memoryStatus()); // this machine tells
}

TEST(SystemMemory, TextsForTheAboutBox) {
    // The commas in the expected text come from the default locale, so it is set here; it stays
    // set for the tests that run later in this process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(physicalMemoryText(16318276LL * 1024), QStringLiteral(" 16,318,276 KB"));
    // 1536 bytes are 1.5 KB and show as 2: the fraction is not cut off.
    EXPECT_EQ(physicalMemoryText(1536), QStringLiteral(" 2 KB"));
    EXPECT_EQ(memoryLoadText(37), QStringLiteral("37% Load"));
}

TEST(Help, EachContextHasItsPageAndAnchor) {
    // The last row is a context number without a page of its own; it has to lead to the main
    // window's help.
    const std::tuple<int, const char*, const char*> table[] = {
        {HelpMainWindow, "index.html", "main-window"},
        {HelpLicense, "license.html", "license"},
        {HelpCredits, "credits.html", "credits"},
        {99, "index.html", "main-window"},
    };
    for (const auto& [context, file, anchor] : table) {
        const QUrl url = helpUrl(QStringLiteral("/opt/tavistra"), context);
        EXPECT_EQ(url.toLocalFile(), QStringLiteral("/opt/tavistra/help/") + file) << context;
        EXPECT_EQ(url.fragment(), QString::fromLatin1(anchor)) << context;
    }
}

// The previous test checks only how the address is built. This one opens the pages in the source
// tree, so renaming a page or an `id` there without changing `helpUrl` fails here.
TEST(Help, ShippedPagesHoldTheirAnchors) {
    for (const int context : {HelpMainWindow, HelpLicense, HelpCredits}) {
        const QUrl url = helpUrl(QStringLiteral(TAVISTRA_SOURCE_DIR "/resources"), context);
        QFile page(url.toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << url.toLocalFile().toStdString();
        EXPECT_TRUE(page.readAll().contains(QStringLiteral("id=\"%1\"").arg(url.fragment()).toUtf8()))
            << context;
    }
}

TEST(AboutBox, ShowsVersionMachineAndOpensHelp) {
    test::FakeDesktop desktop;
    TfrmAbout about(desktop, QStringLiteral("/opt/tavistra"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), QStringLiteral("Version 1.16"));
    // The figures differ from machine to machine, so only their endings can be expected.
    EXPECT_TRUE(about.findChild<QLabel*>("lblPhysicalMemory")->text().endsWith(" KB"));
    EXPECT_TRUE(about.findChild<QLabel*>("lblMemoryLoad")->text().endsWith("% Load"));
    EXPECT_FALSE(about.findChild<QLabel*>("lblSystem")->text().isEmpty());

    QTest::mouseClick(about.findChild<QPushButton*>("btnLicense"), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QPushButton*>("btnCredits"), Qt::LeftButton);
    // ASSERT rather than EXPECT: with fewer than two calls the indexing below would be out of
    // range.
    ASSERT_EQ(desktop.calls.size(), 2);
    EXPECT_TRUE(desktop.calls[0].target.endsWith("help/license.html#license"));
    EXPECT_TRUE(desktop.calls[1].target.endsWith("help/credits.html#credits"));
}

TEST(WebLinks, AddressesAreMainKeySettingsWithBuiltInDefaults) {
    // The rows cover an address taken as stored, one with blanks around it that are trimmed, and
    // the cases that fall back to the built-in address: nothing stored, an empty text, a text that
    // is no address, and a `file:` address.
    const struct {
        const char* setting;
        QUrl (*address)();
        const char* stored;   // nullptr: not stored
        const char* expected; // nullptr: the built-in address
    } cases[] = {
        {"WebsiteURL", programWebsite, "https://inspect.example.org/home",
         "https://inspect.example.org/home"},
        {"BurnerWebsiteURL", burnerWebsite, "http://burn.example.org/", "http://burn.example.org/"},
        {"DictionariesURL", dictionariesWebsite, " https://words.example.org/more ",
         "https://words.example.org/more"},
        {"WebsiteURL", programWebsite, nullptr, nullptr},
        {"WebsiteURL", programWebsite, "", nullptr},
        {"DictionariesURL", dictionariesWebsite, "not an address", nullptr},
        {"BurnerWebsiteURL", burnerWebsite, "file:///etc/passwd", nullptr},
    };
    const auto settings = openRegistryKey(mainWindowRegKey());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " = " + (c.stored ? c.stored : "(none)"));
        // The setting must be gone before `builtIn` is read, or a value left by an earlier row
        // would be taken for the default. This also spares the test a copy of the built-in
        // addresses.
        settings->remove(QLatin1String(c.setting));
        settings->sync();
        const QUrl builtIn = c.address();
        EXPECT_TRUE(builtIn.scheme() == "https" && !builtIn.host().isEmpty());
        if (c.stored)
            settings->setValue(QLatin1String(c.setting), QString::fromLatin1(c.stored));
        settings->sync();
        EXPECT_EQ(c.address(), c.expected ? QUrl(QString::fromLatin1(c.expected)) : builtIn);
    }

    // The same stored address must also reach the link text of the box, which is created only
    // after the setting is written.
    settings->setValue("WebsiteURL", "https://inspect.example.org/home");
    settings->sync();
    test::FakeDesktop desktop;
    TfrmAbout about(desktop, QStringLiteral("/opt/tavistra"));
    EXPECT_TRUE(about.findChild<QLabel*>("lnkWebsite")->text().contains("https://inspect.example.org/home"));
    settings->remove(QString());
}

// Showing the window again has to undo both traces of the earlier run, the bar's value and the
// cancelled state; otherwise a second copy would begin as already cancelled.
TEST(CopyProgress, EveryShowStartsAtZeroAndCancelCloses) {
    TfrmProgress progress;
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Copy Files"));
    EXPECT_EQ(progress.line(0), QStringLiteral("Preparing files..."));
    EXPECT_EQ(progress.progressBar()->maximum(), 60);
    progress.show();
    progress.step();
    progress.step();
    EXPECT_EQ(progress.progressBar()->value(), 2);
    QTest::mouseClick(progress.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    EXPECT_TRUE(progress.cancelled());
    EXPECT_FALSE(progress.isVisible());
    progress.show();
    EXPECT_EQ(progress.progressBar()->value(), 0);
    EXPECT_FALSE(progress.cancelled());
    // 70 steps exceed the maximum of 60, and the bar has to stay at its end instead of starting
    // over or resetting.
    for (int i = 0; i < 70; ++i)
        progress.step();
    EXPECT_EQ(progress.progressBar()->value(), 60);
}

TEST(CopyProgress, LongPathsKeepTheirFileName) {
    TfrmProgress progress;
    // The path has 124 characters, far too many for a window 300 pixels wide, so it must be
    // shortened. The window is shown before the text is set, so that the label has its real width.
    progress.resize(300, progress.height());
    progress.show();
    const QString path = QStringLiteral("/home/inspector/Documents/Tavistra/Temp/Report/images/") +
                         QString(60, QLatin1Char('x')) + QStringLiteral("/photo.jpg");
    progress.setLine(1, path);
    const QString shown = progress.findChild<TellLabel*>("lblPath2")->shownText();
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/photo.jpg")) << shown.toStdString();
    // Only the display is shortened; `line` still returns the full path.
    EXPECT_EQ(progress.line(1), path);
}

} // namespace

/*
 * Shows and closes windows and checks what WinRestoreHook loads from and stores under the key in
 * RegKey. The first show fills AppValues, the test changes them, and closing the window or ending
 * the dialog writes them back. Each TzvWinRestore and prompter is declared before its window, so
 * that it outlives it.
 */
#include "fakes.h"
#include "store/mainvalues.h"
#include "support/registry.h"
#include "support/ui/winrestorehook.h"

#include <QCloseEvent>
#include <QDialog>
#include <QSettings>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// A window whose own close handling changes a value, as the main window's exit steps do.
class ClosingWindow : public QWidget {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }
};

QString hookKey(const char* name) {
    return QStringLiteral("Software\\Tests\\Hook\\") + QString::fromLatin1(name);
}

} // namespace

TEST(WinRestoreHook, RestoresOnFirstShowAndSavesOnEveryClose) {
    TzvWinRestore restore;
    restore.RegKey = hookKey("Widget");
    openRegistryKey(restore.RegKey)->setValue("Width", "250");
    int restored = 0;
    TAppValue& width = restore.AppValues.add("Width", 175);
    // The stored value is the text "250"; converting it here makes Value the number 250 that the
    // test compares with.
    width.OnRestore = [&](TAppValue&, QVariant& value) {
        ++restored;
        value = value.toInt();
    };
    test::FakePrompter prompter;
    ClosingWindow window;
    window.resize(400, 300);
    new WinRestoreHook(&window, restore, prompter);
    // No default size was given, so the hook took the window's own width when it was created.
    EXPECT_EQ(restore.Defaults.Width(), 400);
    TzvWinRestore mainWindow;
    setupMainWindowValues(mainWindow);
    QWidget other;
    new WinRestoreHook(&other, mainWindow, prompter);
    EXPECT_EQ(mainWindow.Defaults.Width(), 710); // set before: kept

    window.show();
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(width.Value, QVariant(250));
    window.onClose = [&] { width.Value = 300; }; // runs before the save
    window.close();
    EXPECT_EQ(openRegistryKey(restore.RegKey)->value("Width").toString(), "300");
    window.onClose = nullptr;

    window.show(); // restored once only
    EXPECT_EQ(restored, 1);
    width.Value = 310;
    window.close();
    EXPECT_EQ(openRegistryKey(restore.RegKey)->value("Width").toString(), "310");
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(WinRestoreHook, ADialogSavesWhenItEnds) {
    TzvWinRestore restore;
    restore.RegKey = hookKey("Dialog");
    restore.AppValues.add("SkipSame", true);
    test::FakePrompter prompter;
    QDialog dialog;
    new WinRestoreHook(&dialog, restore, prompter);
    dialog.show();
    restore.AppValues.setValue("SkipSame", false);
    // accept ends the dialog without a call to close, so saving has to cover this way out too.
    dialog.accept();
    EXPECT_EQ(openRegistryKey(restore.RegKey)->value("SkipSame").toString(), "False");
}

TEST(WinRestoreHook, ARestoreErrorIsShownAndTheWindowStillOpens) {
    TzvWinRestore restore;
    restore.RegKey = hookKey("Faulty");
    // Three bytes are not a valid size for the coordinates, which makes the restore fail during
    // show.
    openRegistryKey(restore.RegKey)->setValue("WinCoordinates", QByteArray(3, 'x'));
    test::FakePrompter prompter;
    QWidget window;
    new WinRestoreHook(&window, restore, prompter);
    window.show();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Invalid data size for 'WinCoordinates'");
    // The failed restore still counts as pending, although the window is open.
    EXPECT_TRUE(restore.restorePending());
}

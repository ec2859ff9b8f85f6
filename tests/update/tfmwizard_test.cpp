#include "update/ui/tfmwizard.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

template <class T> T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(TfmWizardTest, ShowsTheFileItsProgressAndPassesOnCancel) {
    const TzvVantrel settings = TzvVantrel::forProgram();
    TfmWizard window(settings);
    window.showWindow(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Vantrel");
    window.showFile("Retreiving file information... please wait.", "File: tavistra",
                    "Source: https://host/tavistra");
    window.showProgress(512, 2048, "Downloading file 1 of 2", "Elapsed: 0.01 min");
    EXPECT_EQ(child<QLabel>(window, "lblDownloadFile")->text(), "Downloading file 1 of 2");
    EXPECT_EQ(child<QLabel>(window, "lblFileName")->text(), "File: tavistra");
    EXPECT_EQ(child<QLineEdit>(window, "lblFileStatus")->text(), "Elapsed: 0.01 min");
    EXPECT_EQ(child<QProgressBar>(window, "ProgressCurrentFile")->value(), 512);
    EXPECT_EQ(child<QProgressBar>(window, "ProgressCurrentFile")->maximum(), 2048);

    auto* cancel = child<QPushButton>(window, "CancelBtn");
    EXPECT_EQ(cancel->text(), "&Cancel");
    EXPECT_FALSE(window.takeCancelRequest());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(window.takeCancelRequest());
    EXPECT_FALSE(window.takeCancelRequest()); // one request per click
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.takeCancelRequest());
    EXPECT_TRUE(window.isVisible()); // Esc asks; the check decides
    window.showWindow(false);
    EXPECT_FALSE(window.isVisible());

    TzvVantrel silent = settings;
    silent.RunMode = TvrRunMode::rmSilent;
    TfmWizard quiet(silent);
    EXPECT_FALSE(child<QPushButton>(quiet, "CancelBtn")->isEnabled());
}

} // namespace

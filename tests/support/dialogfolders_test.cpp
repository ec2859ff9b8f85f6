/*
 * Checks the order in which dialogStartFolder chooses: the last used folder if it still exists,
 * then the first existing candidate in list order, then home.
 */
#include "support/dialogfolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

TEST(DialogStartFolder, LastFolderElseThePersonsFolderElseHomeNeverAMissingOne) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(pictures).removeRecursively();
    QDir(documents).removeRecursively();
    const auto both = {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation};

    // A new home: neither folder exists, and the dialog must not get their names.
    EXPECT_EQ(dialogStartFolder({}, both), QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(documents));
    EXPECT_EQ(dialogStartFolder({}, both), documents);
    // Documents still exists at this point, so the result shows that the order of the list decides
    // and not which folder happens to be there first.
    ASSERT_TRUE(QDir().mkpath(pictures));
    EXPECT_EQ(dialogStartFolder({}, both), pictures);

    QTemporaryDir used;
    EXPECT_EQ(dialogStartFolder(used.path(), both), used.path());
    // Pictures was created above, so a vanished last folder falls through to it.
    EXPECT_EQ(dialogStartFolder(used.path() + "/gone", both), pictures) << "a folder since removed";
    QDir(pictures).removeRecursively();
    QDir(documents).removeRecursively();
}

} // namespace
} // namespace tavistra

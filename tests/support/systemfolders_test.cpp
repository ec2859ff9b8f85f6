/*
 * Checks that the tested folders have non-empty paths without a trailing slash. XDG_DATA_HOME must
 * be set for the run, since AppData is compared with it and an empty path fails in the loop.
 */
#include "support/systemfolders.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

TEST(SpecialFolder, FoldersOfTheUserWithoutTrailingSeparator) {
    EXPECT_EQ(specialFolder(SpecialFolder::AppData), QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME")));
    for (SpecialFolder folder : {SpecialFolder::AppData, SpecialFolder::Documents, SpecialFolder::Pictures,
                                 SpecialFolder::DiscStagingArea}) {
        const QString path = specialFolder(folder);
        EXPECT_FALSE(path.isEmpty());
        EXPECT_FALSE(path.endsWith('/')) << path.toStdString();
    }
}

} // namespace
} // namespace tavistra

#include "app/columnfit.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace tavistra;

namespace {

TEST(ColumnFit, SpreadGivesEveryColumnItsTurnFromTheFirst) {
    // 20 pixels over three columns: seven each for the first two, six for the last
    EXPECT_EQ(spreadColumns({90, 90, 160}, 360), (QList<int>{97, 97, 166}));
    // the report list's nine columns filling 1000 pixels
    const QList<int> widths = spreadColumns({90, 90, 90, 160, 110, 110, 110, 95, 95}, 1000);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), 1000);
    EXPECT_EQ(widths.first() - 90, widths.last() - 95 + 1); // 50 pixels: 6 each, two columns one more
}

TEST(ColumnFit, NothingChangesWhenTheColumnsAlreadyFill) {
    EXPECT_EQ(spreadColumns({200, 300}, 400), (QList<int>{200, 300}));
    EXPECT_EQ(fillWithLastColumn({200, 300}, 500), (QList<int>{200, 300}));
    EXPECT_EQ(spreadColumns({}, 400), QList<int>{});
    EXPECT_EQ(fillWithLastColumn({}, 400), QList<int>{});
}

TEST(ColumnFit, LastColumnTakesTheRest) {
    EXPECT_EQ(fillWithLastColumn({100, 100, 50}, 400), (QList<int>{100, 100, 200}));
}

} // namespace

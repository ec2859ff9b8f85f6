/*
 * Checks moving through the program's fourteen numbered links and what each one shows. A
 * Navigation starts at Home and holds one current link, which follow(), next() and previous()
 * change; the page, heading and section number are then read from that link. Moves report success
 * as a bool, and a refused move leaves the current link as it was. The last tests hold the link
 * table against the section documents and the link groups, so the three must keep the same order.
 */
#include "app/navigation.h"
#include "store/reportdocuments.h"

#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// One parameter of the walk test: a starting link, a direction, and the captions expected after
// each step. The starting link's own caption is not in the list.
struct Walk {
    int from;
    bool forward;
    std::vector<QString> captions; // the links reached step by step
};

class NavigationWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(NavigationWalk, NextAndPreviousFollowTheLinkOrder) {
    const Walk& walk = GetParam();
    Navigation navigation;
    ASSERT_TRUE(navigation.follow(walk.from));
    for (const QString& caption : walk.captions) {
        // The assertion makes the move as well as checking it, so each pass of the loop goes
        // exactly one link further.
        ASSERT_TRUE(walk.forward ? navigation.next() : navigation.previous());
        EXPECT_EQ(navigation.currentLink().caption, caption);
    }
}

// The walks cross the group borders in both directions: from Site into Roofing, from Documents
// back to Interior, from Roofing back to Site and from Interior on to Documents.
INSTANTIATE_TEST_SUITE_P(Links, NavigationWalk,
                         ::testing::Values(Walk{Navigation::kClient, true, {"Site", "Roofing", "Exterior"}},
                                           Walk{Navigation::kDocuments, false, {"Interior", "Plumbing"}},
                                           Walk{Navigation::kRoofing, false, {"Site", "Client", "Home"}},
                                           Walk{Navigation::kInterior, true, {"Documents", "Finish"}}));

TEST(Navigation, EndsStopNextAndPrevious) {
    Navigation navigation;
    EXPECT_EQ(navigation.current(), Navigation::kHome);
    EXPECT_FALSE(navigation.canGoPrevious());
    EXPECT_FALSE(navigation.previous());
    EXPECT_EQ(navigation.current(), Navigation::kHome);

    // Link 14 is the last one, so next() has to refuse instead of wrapping round to Home.
    navigation.follow(Navigation::kFinish);
    EXPECT_FALSE(navigation.canGoNext());
    EXPECT_FALSE(navigation.next());
    EXPECT_EQ(navigation.current(), Navigation::kFinish);
    EXPECT_TRUE(navigation.canGoPrevious());
}

TEST(Navigation, RefusesNumbersOutsideTheLinks) {
    Navigation navigation;
    navigation.follow(Navigation::kSite);
    EXPECT_FALSE(navigation.follow(0));
    // The valid numbers are 1 to 14, so 0 and 15 are the nearest ones outside on either side.
    EXPECT_FALSE(navigation.follow(15));
    EXPECT_EQ(navigation.current(), Navigation::kSite);
    // The static lookup has no bool to return, so a bad number is an exception here.
    EXPECT_THROW(Navigation::link(15), std::out_of_range);
}

TEST(Navigation, EveryLinkHasItsHeadingPageAndSection) {
    struct Expected {
        int link;
        const char* header;
        MainPage page;
        int section;
    };
    // Sections count from 1 at link 4, so an inspection link's section is its number less 3: link
    // 9 gives 6 and link 12 gives 9. The other pages give 0, meaning no section.
    const Expected table[] = {
        {1, "General: Home", MainPage::Home, 0},
        {2, "General: Client", MainPage::Client, 0},
        {3, "General: Site", MainPage::Site, 0},
        {4, "Inspection: Roofing", MainPage::Inspect, 1},
        {9, "Inspection: Cooling / Heat Pumps", MainPage::Inspect, 6},
        {10, "Inspection: Insulation / Ventilation", MainPage::Inspect, 7},
        {12, "Inspection: Interior", MainPage::Inspect, 9},
        {13, "Report: Documents", MainPage::Documents, 0},
        {14, "Report: Finish", MainPage::Finish, 0},
    };
    for (const auto& expected : table) {
        Navigation navigation;
        navigation.follow(expected.link);
        EXPECT_EQ(navigation.headerCaption(), QString::fromUtf8(expected.header)) << expected.link;
        EXPECT_EQ(navigation.page(), expected.page) << expected.link;
        EXPECT_EQ(navigation.sectionNumber(), expected.section) << expected.link;
    }
}

TEST(Navigation, SectionLinksShowTheSectionDocumentOfTheirCaption) {
    Navigation navigation;
    for (int link = Navigation::kRoofing; link <= Navigation::kInterior; ++link) {
        navigation.follow(link);
        const int section = navigation.sectionNumber();
        // Stops the test before the subtraction below: a section of 0 would become -1 and turn
        // into a huge index in the cast.
        ASSERT_GE(section, 1);
        const SectionInfo& info = ReportDocuments::sections().at(static_cast<size_t>(section - 1));
        EXPECT_EQ(info.caption, Navigation::link(link).caption);
        EXPECT_EQ(navigation.categoryHeading(), QStringLiteral("Categories - ") + info.caption);
    }
}

TEST(Navigation, GroupsCoverTheLinksInOrder) {
    int expectedFirst = Navigation::kFirstLink;
    for (const NavigationGroup& group : Navigation::groups()) {
        // Each group must begin right after the one before it ended, so a gap or an overlap
        // between groups fails here.
        EXPECT_EQ(group.firstLink, expectedFirst);
        for (int link = group.firstLink; link <= group.lastLink; ++link)
            EXPECT_EQ(Navigation::link(link).group, group.caption);
        expectedFirst = group.lastLink + 1;
    }
    // After the last group the running value must be one past the last link, which shows that no
    // link is left over at the end.
    EXPECT_EQ(expectedFirst, Navigation::kLastLink + 1);
    EXPECT_EQ(Navigation::linkNumber("Cooling / Heat Pumps"), 9);
    // Only link captions are looked up. A group's caption is not a link and gives 0, a number
    // follow() refuses.
    EXPECT_EQ(Navigation::linkNumber("Inspection"), 0);
}

} // namespace

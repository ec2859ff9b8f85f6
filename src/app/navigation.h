#pragma once

// The main window's navigation: fourteen links in three groups, each showing one of six pages, walked
// in order by Next and Previous.

#include <QString>
#include <array>

namespace tavistra {

enum class MainPage { Home = 0, Client = 1, Site = 2, Inspect = 3, Documents = 4, Finish = 5 };
inline constexpr int kMainPageCount = 6;

struct NavigationLink {
    int number; // 1 to 14: the order Next and Previous walk
    QString caption;
    QString group;
    MainPage page;
};

struct NavigationGroup {
    QString caption;
    int firstLink;
    int lastLink;
};

class Navigation {
public:
    static constexpr int kFirstLink = 1;
    static constexpr int kLastLink = 14;
    static constexpr int kHome = 1;
    static constexpr int kClient = 2;
    static constexpr int kSite = 3;
    static constexpr int kRoofing = 4;
    static constexpr int kInterior = 12;
    static constexpr int kDocuments = 13;
    static constexpr int kFinish = 14;

    static const std::array<NavigationLink, kLastLink>& links();
    static const std::array<NavigationGroup, 3>& groups();
    // The link with that number; throws std::out_of_range outside 1 to 14.
    static const NavigationLink& link(int number);
    // The number of the link with that caption, or 0.
    static int linkNumber(const QString& caption);

    int current() const { return m_current; }
    const NavigationLink& currentLink() const { return link(m_current); }

    // Makes a link the current one. Returns false (and changes nothing) for a number outside 1 to 14.
    bool follow(int number);
    // Follow the next or previous link; false when there is none.
    bool next();
    bool previous();
    bool canGoNext() const { return m_current < kLastLink; }
    bool canGoPrevious() const { return m_current > kFirstLink; }

    MainPage page() const { return currentLink().page; }
    // The working area's heading: group caption, ": ", link caption ("Inspection: Roofing").
    QString headerCaption() const;
    // The inspection section the current link shows (1 to 9, in report file order), or 0.
    int sectionNumber() const;
    // "Categories - " + the link's caption; meaningful on the Inspect page.
    QString categoryHeading() const;

private:
    int m_current = kHome;
};

} // namespace tavistra

/*
 * Checks how a menu style is picked from a skin name and what colours follow from it. A skin name
 * gives a MenuStyle, the style and a QPalette give a theme, and the panel colours and style sheets
 * are both measured against that theme's tool bar colour. The tests build their own palettes, so
 * the expected values don't depend on the desktop they run on. The last test carries one
 * AdaptiveColors value through several style changes.
 */
#include "app/menustyles.h"
#include "support/colorshades.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

TEST(MenuStyles, SkinNamesChooseTheStyle) {
    const std::pair<const char*, MenuStyle> table[] = {
        {"Default", MenuStyle::XpVista},
        {"OfficeXP", MenuStyle::OfficeXp},
        {"Office2003", MenuStyle::Office2003},
        {"Office11Adaptive", MenuStyle::OfficeAdaptive},
        // anything else is the adaptive look
        {"", MenuStyle::OfficeAdaptive},
        {"officexp", MenuStyle::OfficeAdaptive},
        {"Whidbey", MenuStyle::OfficeAdaptive},
    };
    // Matching is exact and case-sensitive: "OfficeXP" gives OfficeXp, while "officexp" falls
    // through to the adaptive style.
    for (const auto& [skin, style] : table)
        EXPECT_EQ(menuStyleForSkin(QString::fromLatin1(skin)), style) << skin;
    // The reverse trip: the name each style is listed under must lead back to that style.
    for (const MenuStyleInfo& info : menuStyles())
        EXPECT_EQ(menuStyleForSkin(info.themeName), info.style);
}

TEST(MenuStyles, PanelColoursFollowTheToolBarColour) {
    QPalette system;
    system.setColor(QPalette::Button, QColor(212, 208, 200));
    system.setColor(QPalette::Window, QColor(236, 233, 216));
    system.setColor(QPalette::Highlight, QColor(49, 106, 197));
    for (const MenuStyleInfo& info : menuStyles()) {
        const QColor c = menuTheme(info.style, system).toolbar;
        const PanelColors colors = panelColors(info.style, system);
        EXPECT_EQ(colors.workArea, c) << info.themeName.toStdString();
        EXPECT_EQ(colors.headerPanel, darkerShade(c, 40, 25)) << info.themeName.toStdString();
        EXPECT_EQ(colors.groupHeader, darkerShade(c, 20, 25)) << info.themeName.toStdString();
        // XpVista takes the bar straight from the palette's Button colour set above; the other
        // styles lighten the tool bar colour.
        const QColor bar =
            info.style == MenuStyle::XpVista ? QColor(212, 208, 200) : lighterShade(c, 10, 240);
        EXPECT_EQ(colors.buttonBar, bar) << info.themeName.toStdString();
        // the tool bar's gradient ends in C
        EXPECT_TRUE(menuStyleSheets(info.style, system).toolBar.contains(c.name()))
            << info.themeName.toStdString();
    }
}

TEST(MenuStyles, AdaptiveThemeFollowsTheDesktopColours) {
    QPalette blue;
    blue.setColor(QPalette::Highlight, QColor(0, 0, 255));
    // Copied from blue, so Highlight is the one colour that differs between the two palettes.
    QPalette red = blue;
    red.setColor(QPalette::Highlight, QColor(255, 0, 0));
    EXPECT_NE(menuTheme(MenuStyle::OfficeAdaptive, blue).toolbar,
              menuTheme(MenuStyle::OfficeAdaptive, red).toolbar);
    EXPECT_EQ(menuTheme(MenuStyle::Office2003, blue).toolbar, menuTheme(MenuStyle::Office2003, red).toolbar);
}

TEST(MenuStyles, GroupColoursStayWhereAStyleLeavesThemUnchanged) {
    AdaptiveColors adaptive; // both on at start
    // The order matters because each step starts from the last result. OfficeXp turns both off;
    // XpVista then turns headers on again but leaves groups alone, so groups is true in the first
    // row and false in the third.
    const std::tuple<MenuStyle, bool, bool> steps[] = {
        {MenuStyle::XpVista, true, true},         {MenuStyle::OfficeXp, false, false},
        {MenuStyle::XpVista, true, false},        {MenuStyle::Office2003, true, false},
        {MenuStyle::OfficeAdaptive, true, false},
    };
    for (const auto& [style, headers, groups] : steps) {
        adaptive = applyAdaptiveColors(style, adaptive);
        EXPECT_EQ(adaptive.headers, headers);
        EXPECT_EQ(adaptive.groups, groups);
    }
}

} // namespace

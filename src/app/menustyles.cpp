/*
 * Turns a menu style and the system palette into colours, brushes and style sheets. menuTheme
 * picks the colour set of the style, and panelColors and menuStyleSheets both start from it, so a
 * colour changed in a theme reaches panels, menus and bars together. The menuStyles table serves
 * the lookups by style and by skin name and holds the adaptive flags. Nothing is remembered
 * between calls, so a new style or palette takes effect only when the caller asks again.
 */
#include "app/menustyles.h"

#include "support/colorshades.h"

#include <QLinearGradient>
#include <stdexcept>

namespace tavistra {

namespace {

// Blends each channel linearly: 200 and 100 with a weight of 0.25 give 150 + 25 = 175. The weight
// has to stay within 0 to 1, since a channel outside 0 to 255 makes the QColor invalid. Alpha is
// dropped and the result is opaque.
QColor mix(const QColor& a, const QColor& b, double weightOfB) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto channel = [weightOfB](int p, int q) { return qRound(p * (1.0 - weightOfB) + q * weightOfB); };
    return QColor(channel(x.red(), y.red()), channel(x.green(), y.green()), channel(x.blue(), y.blue()));
}

// Gives "#rrggbb" without alpha, so a translucent palette colour becomes opaque in the style
// sheets.
QString css(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// A vertical gradient from the lighter colour at the top.
QString gradient(const QColor& top, const QColor& bottom) {
    // The coordinates are fractions of the painted box, so the gradient stretches to any height.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(css(top), css(bottom));
}

// As in the two themes after it, all colours are fixed except the text, which follows the palette.
MenuTheme xpVista(const QPalette& system) {
    MenuTheme theme;
    theme.toolbar = QColor(220, 230, 243);
    theme.toolbarLight = QColor(252, 253, 255);
    theme.dock = QColor(230, 237, 247);
    theme.menu = QColor(250, 251, 253);
    theme.menuGutter = QColor(236, 240, 247);
    theme.highlight = QColor(214, 232, 252);
    theme.highlightBorder = QColor(122, 170, 226);
    theme.pressed = QColor(186, 212, 244);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = QColor(184, 198, 218);
    theme.link = QColor(22, 82, 160);
    return theme;
}

MenuTheme officeXp(const QPalette& system) {
    MenuTheme theme;
    theme.toolbar = QColor(238, 236, 228);
    theme.toolbarLight = QColor(246, 245, 240);
    theme.dock = QColor(232, 230, 222);
    theme.menu = QColor(252, 252, 250);
    theme.menuGutter = QColor(238, 236, 228);
    theme.highlight = QColor(193, 210, 238);
    theme.highlightBorder = QColor(49, 106, 197);
    theme.pressed = QColor(152, 181, 226);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = QColor(197, 194, 184);
    theme.link = QColor(30, 70, 146);
    return theme;
}

MenuTheme office2003(const QPalette& system) {
    MenuTheme theme;
    theme.toolbar = QColor(196, 218, 250);
    theme.toolbarLight = QColor(227, 239, 255);
    theme.dock = QColor(158, 190, 245);
    theme.menu = QColor(246, 246, 246);
    theme.menuGutter = QColor(203, 225, 252);
    theme.highlight = QColor(255, 238, 194);
    theme.highlightBorder = QColor(0, 0, 128);
    theme.pressed = QColor(254, 128, 62);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = QColor(106, 140, 203);
    theme.link = QColor(0, 45, 134);
    return theme;
}

// Follows the desktop's own colours.
MenuTheme officeAdaptive(const QPalette& system) {
    // The Active group is named in each lookup, so the theme does not depend on which colour group
    // the palette has current.
    const QColor window = system.color(QPalette::Active, QPalette::Window);
    const QColor highlight = system.color(QPalette::Active, QPalette::Highlight);
    MenuTheme theme;
    theme.toolbar = mix(window, highlight, 0.10);
    theme.toolbarLight = mix(system.color(QPalette::Active, QPalette::Base), highlight, 0.03);
    theme.dock = window;
    theme.menu = system.color(QPalette::Active, QPalette::Base);
    theme.menuGutter = mix(window, highlight, 0.10);
    theme.highlight = mix(system.color(QPalette::Active, QPalette::Base), highlight, 0.25);
    theme.highlightBorder = highlight;
    theme.pressed = mix(window, highlight, 0.45);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = mix(window, system.color(QPalette::Active, QPalette::Dark), 0.5);
    // darker(160) divides the HSV value by 1.6, so a value of 240 becomes 150.
    theme.link = highlight.darker(160);
    return theme;
}

} // namespace

// The last two columns are headerAdaptive and groupAdaptive. std::nullopt in the last one means
// that the style has no say about groups, which differs from false; applyAdaptiveColors relies on
// this.
const std::array<MenuStyleInfo, 4>& menuStyles() {
    static const std::array<MenuStyleInfo, 4> table{{
        {MenuStyle::XpVista, QStringLiteral("XP / Vista"), QStringLiteral("Default"), true, std::nullopt},
        {MenuStyle::OfficeXp, QStringLiteral("Office XP"), QStringLiteral("OfficeXP"), false, false},
        {MenuStyle::Office2003, QStringLiteral("Office 2003"), QStringLiteral("Office2003"), true, false},
        {MenuStyle::OfficeAdaptive, QStringLiteral("Office Adaptive"), QStringLiteral("Office11Adaptive"),
         true, std::nullopt},
    }};
    return table;
}

// Throws for a style without a row, so a new style needs a row in the table as well as a case in
// menuTheme.
const MenuStyleInfo& menuStyleInfo(MenuStyle style) {
    for (const auto& info : menuStyles())
        if (info.style == style)
            return info;
    throw std::invalid_argument("unknown menu style");
}

// The match is exact: "Default" gives XpVista, while "default", an empty name or an unknown one
// gives OfficeAdaptive.
MenuStyle menuStyleForSkin(const QString& skin) {
    for (const auto& info : menuStyles())
        if (info.themeName == skin)
            return info.style;
    return MenuStyle::OfficeAdaptive;
}

MenuTheme menuTheme(MenuStyle style, const QPalette& system) {
    switch (style) {
    case MenuStyle::XpVista:
        return xpVista(system);
    case MenuStyle::OfficeXp:
        return officeXp(system);
    case MenuStyle::Office2003:
        return office2003(system);
    case MenuStyle::OfficeAdaptive:
        return officeAdaptive(system);
    }
    // Reached only by a value outside the enum, such as an unchecked cast from a stored number.
    throw std::invalid_argument("unknown menu style");
}

PanelColors panelColors(MenuStyle style, const QPalette& system) {
    // Apart from the XP / Vista button bar, which follows the palette, all the panel colours
    // derive from this one toolbar colour.
    const QColor c = menuTheme(style, system).toolbar;
    PanelColors colors;
    colors.workArea = c;
    colors.buttonBar = style == MenuStyle::XpVista ? system.color(QPalette::Active, QPalette::Button)
                                                   : lighterShade(c, 10, 240);
    colors.headerPanel = darkerShade(c, 40, 25);
    colors.groupHeader = darkerShade(c, 20, 25);
    return colors;
}

// Works on a copy and returns it, so the caller has to store the result. Headers are always set,
// groups only if the style decides them, so the outcome depends on the style before: with groups
// on, Office XP turns them off, and XP / Vista afterwards turns headers on but leaves groups off.
AdaptiveColors applyAdaptiveColors(MenuStyle style, AdaptiveColors current) {
    const auto& info = menuStyleInfo(style);
    current.headers = info.headerAdaptive;
    // Tests whether a value is present, not what it is: a stored false gets past this test and
    // switches groups off.
    if (info.groupAdaptive)
        current.groups = *info.groupAdaptive;
    return current;
}

QBrush panelFill(const QColor& color, bool adaptive) {
    if (!adaptive)
        return QBrush(color);
    QLinearGradient gradient(0, 0, 0, 1);
    // In object mode 0 to 1 spans the whole painted shape. In the default mode it would be a
    // single unit, and nearly all of the panel would show the end colour.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, lighterShade(color, 28, 250));
    gradient.setColorAt(1, color);
    return QBrush(gradient);
}

// Lightness is the HSL one, the mean of the largest and smallest channel: navy (0, 0, 128) gives
// 64 and so white text.
QColor textOn(const QColor& background) {
    return background.toRgb().lightness() < 128 ? QColor(Qt::white) : QColor(25, 35, 50);
}

MenuStyleSheets menuStyleSheets(MenuStyle style, const QPalette& system) {
    const MenuTheme t = menuTheme(style, system);
    const QColor disabled = system.color(QPalette::Disabled, QPalette::WindowText);
    const QString radius = style == MenuStyle::XpVista ? QStringLiteral("3px") : QStringLiteral("0px");
    MenuStyleSheets sheets;

    // Items have a transparent border from the start, so selecting one only colours it and the
    // text does not shift. The disabled rule has to follow the selected one: both are equally
    // specific, the later wins, and a disabled item under the mouse stays unmarked.
    sheets.popupMenu =
        QStringLiteral(
            "QMenu { background: %1; border: 1px solid %2; padding: 2px; }\n"
            "QMenu::item { color: %3; padding: 4px 28px 4px 8px; border: 1px solid transparent;"
            " border-radius: %4; }\n"
            "QMenu::item:selected { background: %5; border-color: %6; }\n"
            "QMenu::item:disabled { color: %7; background: transparent; border-color: transparent; }\n"
            "QMenu::separator { height: 1px; background: %2; margin: 3px 4px 3px 30px; }\n"
            "QMenu::indicator { width: 14px; height: 14px; left: 6px; }\n")
            .arg(css(t.menu), css(t.separator), css(t.text), radius, css(t.highlight), css(t.highlightBorder),
                 css(disabled));

    // Has to come after popupMenu is filled, because its rules are appended here. A sheet set on
    // the menu bar also applies to its child menus, which thus get the same look.
    sheets.menuBar = QStringLiteral("QMenuBar { background: %1; border: none; padding: 1px 2px; }\n"
                                    "QMenuBar::item { background: transparent; color: %2; padding: 4px 9px;"
                                    " border: 1px solid transparent; border-radius: %3; }\n"
                                    "QMenuBar::item:selected, QMenuBar::item:pressed { background: %4;"
                                    " border-color: %5; }\n")
                         .arg(gradient(t.toolbarLight, t.dock), css(t.text), radius, css(t.highlight),
                              css(t.highlightBorder)) +
                     sheets.popupMenu;

    // A pressed button is usually hovered too, so the pressed rule comes after the hover rule to
    // win. Each number stands for one argument by position and may be repeated, as %2 and %6 are.
    sheets.toolBar =
        QStringLiteral("QToolBar { background: %1; border: none; border-bottom: 1px solid %2;"
                       " padding: 2px 4px; spacing: 1px; }\n"
                       "QToolBar::separator { width: 1px; background: %2; margin: 6px 5px; }\n"
                       "QToolButton { color: %3; background: transparent; border: 1px solid transparent;"
                       " border-radius: %4; padding: 2px 4px; min-width: 46px; }\n"
                       "QToolButton:hover { background: %5; border-color: %6; }\n"
                       "QToolButton:pressed { background: %7; border-color: %6; }\n"
                       "QToolButton:disabled { color: %8; }\n")
            .arg(gradient(t.toolbarLight, t.toolbar), css(t.separator), css(t.text), radius, css(t.highlight),
                 css(t.highlightBorder), css(t.pressed), css(disabled));

    // The frame Qt draws around each item is switched off, and the labels draw a right border as
    // divider instead.
    sheets.statusBar = QStringLiteral("QStatusBar { background: %1; border-top: 1px solid %2; color: %3; }\n"
                                      "QStatusBar::item { border: none; }\n"
                                      "QStatusBar QLabel { padding: 1px 6px; border-right: 1px solid %2; }\n")
                           .arg(gradient(t.toolbar, t.dock), css(t.separator), css(t.text));
    return sheets;
}

} // namespace tavistra

#include "app/menustyles.h"

#include "support/colorshades.h"

#include <stdexcept>

namespace tavistra {

namespace {

QColor mix(const QColor& a, const QColor& b, double weightOfB) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const auto channel = [weightOfB](int p, int q) { return qRound(p * (1.0 - weightOfB) + q * weightOfB); };
    return QColor(channel(x.red(), y.red()), channel(x.green(), y.green()), channel(x.blue(), y.blue()));
}

QString css(const QColor& color) {
    return color.name(QColor::HexRgb);
}

// A vertical gradient from the lighter colour at the top.
QString gradient(const QColor& top, const QColor& bottom) {
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(css(top), css(bottom));
}

QString fill(bool adaptive, const QColor& color) {
    return adaptive ? gradient(lighterShade(color, 28, 250), color) : css(color);
}

// Dark or light text, whichever reads better on a background.
QColor textOn(const QColor& background) {
    return background.toRgb().lightness() < 128 ? QColor(Qt::white) : QColor(25, 35, 50);
}

MenuTheme xpVista(const QPalette& system) {
    MenuTheme theme;
    theme.toolbar = QColor(225, 233, 244);
    theme.toolbarLight = QColor(250, 252, 255);
    theme.dock = QColor(236, 241, 248);
    theme.menu = QColor(250, 251, 253);
    theme.menuGutter = QColor(239, 242, 247);
    theme.highlight = QColor(214, 232, 252);
    theme.highlightBorder = QColor(132, 178, 230);
    theme.pressed = QColor(188, 214, 244);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = QColor(190, 202, 218);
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
    return theme;
}

MenuTheme office2003(const QPalette& system) {
    MenuTheme theme;
    theme.toolbar = QColor(190, 214, 248);
    theme.toolbarLight = QColor(227, 239, 255);
    theme.dock = QColor(176, 203, 243);
    theme.menu = QColor(246, 246, 246);
    theme.menuGutter = QColor(203, 225, 252);
    theme.highlight = QColor(255, 238, 194);
    theme.highlightBorder = QColor(0, 0, 128);
    theme.pressed = QColor(254, 128, 62);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = QColor(106, 140, 203);
    return theme;
}

// Follows the desktop's own colours.
MenuTheme officeAdaptive(const QPalette& system) {
    const QColor window = system.color(QPalette::Active, QPalette::Window);
    const QColor highlight = system.color(QPalette::Active, QPalette::Highlight);
    MenuTheme theme;
    theme.toolbar = mix(window, highlight, 0.14);
    theme.toolbarLight = mix(system.color(QPalette::Active, QPalette::Base), highlight, 0.04);
    theme.dock = mix(window, highlight, 0.08);
    theme.menu = system.color(QPalette::Active, QPalette::Base);
    theme.menuGutter = mix(window, highlight, 0.10);
    theme.highlight = mix(system.color(QPalette::Active, QPalette::Base), highlight, 0.25);
    theme.highlightBorder = highlight;
    theme.pressed = mix(window, highlight, 0.45);
    theme.text = system.color(QPalette::Active, QPalette::WindowText);
    theme.separator = mix(window, system.color(QPalette::Active, QPalette::Dark), 0.5);
    return theme;
}

} // namespace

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

const MenuStyleInfo& menuStyleInfo(MenuStyle style) {
    for (const auto& info : menuStyles())
        if (info.style == style)
            return info;
    throw std::invalid_argument("unknown menu style");
}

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
    throw std::invalid_argument("unknown menu style");
}

PanelColors panelColors(MenuStyle style, const QPalette& system) {
    const QColor c = menuTheme(style, system).toolbar;
    PanelColors colors;
    colors.workArea = c;
    colors.buttonBar = style == MenuStyle::XpVista ? system.color(QPalette::Active, QPalette::Button)
                                                   : lighterShade(c, 10, 240);
    colors.headerPanel = darkerShade(c, 40, 25);
    colors.groupHeader = darkerShade(c, 20, 25);
    return colors;
}

AdaptiveColors applyAdaptiveColors(MenuStyle style, AdaptiveColors current) {
    const auto& info = menuStyleInfo(style);
    current.headers = info.headerAdaptive;
    if (info.groupAdaptive)
        current.groups = *info.groupAdaptive;
    return current;
}

QString mainWindowStyleSheet(MenuStyle style, const QPalette& system, AdaptiveColors adaptive) {
    const MenuTheme t = menuTheme(style, system);
    const PanelColors p = panelColors(style, system);
    const QColor disabled = system.color(QPalette::Disabled, QPalette::WindowText);
    const QColor base = system.color(QPalette::Active, QPalette::Base);
    const QString radius = style == MenuStyle::XpVista ? QStringLiteral("3px") : QStringLiteral("0px");

    QString sheet;
    const auto add = [&sheet](const QString& rule) { sheet += rule + QLatin1Char('\n'); };

    add(QStringLiteral("QMainWindow#Form1 { background: %1; }").arg(css(t.dock)));
    add(QStringLiteral("QMenuBar#mbMain { background: %1; border: none; padding: 1px 2px; }")
            .arg(gradient(t.toolbarLight, t.dock)));
    add(QStringLiteral("QMenuBar#mbMain::item { background: transparent; color: %1; padding: 4px 9px;"
                       " border: 1px solid transparent; border-radius: %2; }")
            .arg(css(t.text), radius));
    add(QStringLiteral("QMenuBar#mbMain::item:selected, QMenuBar#mbMain::item:pressed { background: %1;"
                       " border-color: %2; }")
            .arg(css(t.highlight), css(t.highlightBorder)));
    add(QStringLiteral("QMenu { background: %1; border: 1px solid %2; padding: 2px; }")
            .arg(css(t.menu), css(t.separator)));
    add(QStringLiteral("QMenu::item { color: %1; padding: 4px 28px 4px 26px; border: 1px solid transparent;"
                       " border-radius: %2; }")
            .arg(css(t.text), radius));
    add(QStringLiteral("QMenu::item:selected { background: %1; border-color: %2; }")
            .arg(css(t.highlight), css(t.highlightBorder)));
    add(QStringLiteral(
            "QMenu::item:disabled { color: %1; background: transparent; border-color: transparent; }")
            .arg(css(disabled)));
    add(QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 3px 4px 3px 26px; }")
            .arg(css(t.separator)));
    add(QStringLiteral("QMenu::indicator { width: 14px; height: 14px; left: 6px; }"));

    add(QStringLiteral("QToolBar#tbMain { background: %1; border: none; border-bottom: 1px solid %2;"
                       " padding: 2px 4px; spacing: 1px; }")
            .arg(gradient(t.toolbarLight, t.toolbar), css(t.separator)));
    add(QStringLiteral("QToolBar#tbMain::separator { width: 1px; background: %1; margin: 6px 5px; }")
            .arg(css(t.separator)));
    add(QStringLiteral(
            "QToolBar#tbMain QToolButton { color: %1; background: transparent;"
            " border: 1px solid transparent; border-radius: %2; padding: 2px 4px; min-width: 46px; }")
            .arg(css(t.text), radius));
    add(QStringLiteral("QToolBar#tbMain QToolButton:hover { background: %1; border-color: %2; }")
            .arg(css(t.highlight), css(t.highlightBorder)));
    add(QStringLiteral("QToolBar#tbMain QToolButton:pressed { background: %1; border-color: %2; }")
            .arg(css(t.pressed), css(t.highlightBorder)));
    add(QStringLiteral("QToolBar#tbMain QToolButton:disabled { color: %1; }").arg(css(disabled)));

    add(QStringLiteral("QStatusBar#sbMain { background: %1; border-top: 1px solid %2; color: %3; }")
            .arg(gradient(t.toolbar, t.dock), css(t.separator), css(t.text)));
    add(QStringLiteral("QStatusBar#sbMain::item { border: none; }"));
    add(QStringLiteral("QStatusBar#sbMain QLabel { padding: 1px 6px; border-right: 1px solid %1; }")
            .arg(css(t.separator)));

    add(QStringLiteral("QFrame#pnlWork { background: %1; }").arg(css(p.workArea)));
    add(QStringLiteral("QFrame#pnlNavigation { background: %1; border: 1px solid %2; }")
            .arg(css(base), css(p.headerPanel)));
    add(QStringLiteral("QWidget#pnlLinks { background: %1; }").arg(css(base)));
    add(QStringLiteral(
            "QLabel#hdrNavigation, QLabel#hdrCaption { background: %1; color: %2; font-weight: bold;"
            " padding: 5px 10px; }")
            .arg(fill(adaptive.headers, p.headerPanel), css(textOn(p.headerPanel))));
    add(QStringLiteral("QToolButton[navigationGroup=\"true\"] { background: %1; color: %2; font-weight: bold;"
                       " border: none; border-bottom: 1px solid %3; padding: 4px 6px; text-align: left; }")
            .arg(fill(adaptive.groups, p.groupHeader), css(textOn(p.groupHeader)), css(p.headerPanel)));
    add(QStringLiteral("QFrame#pnlButtons { background: %1; border-top: 1px solid %2; }")
            .arg(css(p.buttonBar), css(p.headerPanel)));
    add(QStringLiteral("QStackedWidget#pcMain { background: %1; border: 1px solid %2; border-top: none; }")
            .arg(css(system.color(QPalette::Active, QPalette::Window)), css(p.headerPanel)));
    add(QStringLiteral("QSplitter#splNavigation::handle { background: %1; }").arg(css(p.workArea)));
    return sheet;
}

} // namespace tavistra

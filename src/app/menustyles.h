#pragma once

// The four menu styles of the main window: the look of menus, tool bar and status bar, and the panel
// colours that follow from the theme's tool-bar colour.

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QString>
#include <array>
#include <optional>

namespace tavistra {

enum class MenuStyle { XpVista, OfficeXp, Office2003, OfficeAdaptive };

struct MenuStyleInfo {
    MenuStyle style;
    QString caption;   // the View menu's item
    QString themeName; // also the persisted `Skin` value
    bool headerAdaptive;
    std::optional<bool> groupAdaptive; // nullopt: the groups keep what they had
};

const std::array<MenuStyleInfo, 4>& menuStyles();
const MenuStyleInfo& menuStyleInfo(MenuStyle style);
// The style a stored `Skin` names; any text that names none of them gives Office Adaptive.
MenuStyle menuStyleForSkin(const QString& skin);
// The style the program starts with before the persisted values are restored.
inline constexpr MenuStyle kInitialMenuStyle = MenuStyle::XpVista;

// The colours a theme gives the menus and bars.
struct MenuTheme {
    QColor toolbar;      // the theme's tool-bar colour
    QColor toolbarLight; // top of the bars' gradient
    QColor dock;         // behind the menu bar and tool bar
    QColor menu;         // pop-up menu background
    QColor menuGutter;   // the icon column of pop-up menus
    QColor highlight;    // hovered item
    QColor highlightBorder;
    QColor pressed;
    QColor text;
    QColor separator;
    QColor link; // the navigation links
};
MenuTheme menuTheme(MenuStyle style, const QPalette& system);

// The panel colours of the main window, taken from the theme's tool-bar colour C.
struct PanelColors {
    QColor workArea;    // C
    QColor buttonBar;   // the button face with XP / Vista, otherwise C lighter by 10 (limit 240)
    QColor headerPanel; // C darker by 40 (limit 25)
    QColor groupHeader; // C darker by 20 (limit 25)
};
PanelColors panelColors(MenuStyle style, const QPalette& system);

// The adaptive-colour switches of the header panels and groups after a style was applied.
struct AdaptiveColors {
    bool headers = true;
    bool groups = true;
};
AdaptiveColors applyAdaptiveColors(MenuStyle style, AdaptiveColors current);

// The fill of a panel header or group caption: with adaptive colours a gradient from a lighter shade at
// the top down to the colour, otherwise the flat colour.
QBrush panelFill(const QColor& color, bool adaptive);
// Text that reads well on a background: dark on light colours, white on dark ones.
QColor textOn(const QColor& background);

// Style sheets of the bars: the menu bar (with its pop-up menus), pop-up menus on their own, the tool
// bar and the status bar. Each goes on its own widget, so that no other window is restyled.
struct MenuStyleSheets {
    QString menuBar;
    QString popupMenu;
    QString toolBar;
    QString statusBar;
};
MenuStyleSheets menuStyleSheets(MenuStyle style, const QPalette& system);

} // namespace tavistra

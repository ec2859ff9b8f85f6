#pragma once

// The four menu styles of the main window: the look of menus, tool bar and status bar, and the panel
// colours that follow from the theme's tool-bar colour.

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

// The style sheet of the main window for a style: menus, tool bar, status bar, the navigation pane
// and the working area, addressed by the main window's object names.
QString mainWindowStyleSheet(MenuStyle style, const QPalette& system, AdaptiveColors adaptive);

} // namespace tavistra

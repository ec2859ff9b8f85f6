#pragma once

#include "app/ui/panels.h"

#include <QColor>
#include <QList>

class QToolButton;
class QWidget;

namespace tavistra {

class GroupCaption;
class PanelHeader;

// The colours of the navigation pane under a menu style.
struct NavigationColors {
    QColor background;
    QColor header;
    bool headerAdaptive = true;
    QColor group;
    bool groupAdaptive = true;
    QColor line;
    QColor link;
};

// The navigation pane: the header "Navigation" over three collapsible groups of link labels. The
// current link shows an arrow and a bold caption, every other one a small dot.
class NavigationPane : public ColorPanel {
    Q_OBJECT
public:
    explicit NavigationPane(QWidget* parent = nullptr);

    // The objectName of a link's label: "lnk" and its caption's letters ("lnkCoolingHeatPumps").
    static QString linkObjectName(int number);
    // The objectName of a group: "grp" and its caption's letters ("grpInspection").
    static QString groupObjectName(const QString& caption);

    void setCurrentLink(int number);
    // A short text after the link's caption ("5/8"); empty for none.
    void setLinkNote(int number, const QString& note);
    QToolButton* linkButton(int number) const;
    void setColors(const NavigationColors& colors);

signals:
    void linkActivated(int number);

private:
    QWidget* createGroup(int groupIndex);
    void updateLink(int number);

    PanelHeader* m_header;
    QList<GroupCaption*> m_captions;
    QList<QToolButton*> m_links; // index = link number - 1
    int m_current = 0;
    QColor m_linkColor{22, 82, 160};
};

} // namespace tavistra

#pragma once

#include <QColor>
#include <QFrame>
#include <QList>

class QLabel;
class QToolButton;
class QWidget;

namespace tavistra {

// The navigation pane: the header "Navigation" over three collapsible groups of link labels. The
// current link shows an arrow and a bold caption, every other one a small dot.
class NavigationPane : public QFrame {
    Q_OBJECT
public:
    explicit NavigationPane(QWidget* parent = nullptr);

    // The objectName of a link's label: "lnk" and its caption's letters ("lnkCoolingHeatPumps").
    static QString linkObjectName(int number);
    // The objectName of a group: "grp" and its caption's letters ("grpInspecton").
    static QString groupObjectName(const QString& caption);

    void setCurrentLink(int number);
    QToolButton* linkButton(int number) const;
    // The colour links are written in; follows the menu style.
    void setLinkColor(const QColor& color);

signals:
    void linkActivated(int number);

private:
    QWidget* createGroup(int groupIndex);
    void updateLink(int number);

    QList<QToolButton*> m_links; // index = link number - 1
    int m_current = 0;
    QColor m_linkColor{26, 76, 140};
};

} // namespace tavistra

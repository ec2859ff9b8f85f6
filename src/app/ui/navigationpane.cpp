/*
 * Builds the navigation pane and keeps its link buttons in step with the current link and the
 * colours. The constructor creates the groups in order, and each group appends its buttons to one
 * shared list, which is why a link number can serve as an index. A click only emits linkActivated;
 * the mark moves when setCurrentLink is called. Both setCurrentLink and setColors end in
 * updateLink, the one place that sets a link's font and icon.
 */
#include "app/ui/navigationpane.h"

#include "app/navigation.h"
#include "app/ui/panels.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// In logical pixels. The shapes in glyph() use fixed coordinates for a 12 by 12 square, so they
// must be adapted if this size changes.
constexpr int kGlyphSize = 12;

// Drops spaces and punctuation but keeps digits: "A / B 2" becomes "AB2". Captions that differ
// only in dropped characters would give the same object name.
QString lettersOf(const QString& caption) {
    QString letters;
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            letters += c;
    return letters;
}

// The pixmap is allocated in device pixels but painted in logical ones: at ratio 1.5 it has 18 by
// 18 pixels, while the painter still sees 12 by 12. The color applies to the arrow only; the dot
// has a fixed grey.
QPixmap glyph(bool current, const QColor& color, qreal ratio) {
    QPixmap pixmap(QSize(kGlyphSize, kGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap holds undefined pixels, so it has to be cleared before the shape is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (current) {
        QPainterPath arrow;
        arrow.moveTo(3, 1.5);
        arrow.lineTo(10, 6);
        arrow.lineTo(3, 10.5);
        arrow.closeSubpath();
        painter.setBrush(color);
        painter.drawPath(arrow);
    } else {
        painter.setBrush(QColor(150, 156, 166));
        painter.drawEllipse(QPointF(6, 6), 1.8, 1.8);
    }
    return pixmap;
}

} // namespace

NavigationPane::NavigationPane(QWidget* parent) : ColorPanel(parent) {
    setObjectName(QStringLiteral("pnlNavigation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->setSpacing(0);

    m_header = new PanelHeader(QStringLiteral("Navigation"), this);
    m_header->setObjectName(QStringLiteral("hdrNavigation"));
    layout->addWidget(m_header);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrNavigation"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* links = new QWidget(scroll);
    links->setObjectName(QStringLiteral("pnlLinks"));
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->setSpacing(0);
    // createGroup appends to m_links, so the groups must be built in ascending order, with link
    // ranges that follow each other without gaps from link 1.
    for (int group = 0; group < static_cast<int>(Navigation::groups().size()); ++group)
        linksLayout->addWidget(createGroup(group));
    // The stretch takes up the spare height, so collapsed groups stay together at the top.
    linksLayout->addStretch(1);
    scroll->setWidget(links);
    // Must come after setWidget, because QScrollArea::setWidget turns autoFillBackground on for
    // the widget it takes.
    links->setAutoFillBackground(false); // the pane paints the background
    layout->addWidget(scroll, 1);

    // Needs the links to exist already. m_current is still 0 here, outside the link range, so only
    // the new link is updated.
    setCurrentLink(Navigation::kHome);
}

QString NavigationPane::linkObjectName(int number) {
    return QStringLiteral("lnk") + lettersOf(Navigation::link(number).caption);
}

QString NavigationPane::groupObjectName(const QString& caption) {
    return QStringLiteral("grp") + lettersOf(caption);
}

// Returns a box with the caption above a separate body that holds the links. Only the body is
// hidden on collapse, so the caption stays there to open the group again.
QWidget* NavigationPane::createGroup(int groupIndex) {
    const NavigationGroup& group = Navigation::groups()[static_cast<size_t>(groupIndex)];
    auto* box = new QWidget(this);
    box->setObjectName(groupObjectName(group.caption));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);

    auto* caption = new GroupCaption(group.caption, box);
    caption->setObjectName(box->objectName() + QStringLiteral("Caption"));
    layout->addWidget(caption);
    m_captions.append(caption);

    auto* body = new QWidget(box);
    body->setObjectName(box->objectName() + QStringLiteral("Links"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(6, 4, 4, 2);
    bodyLayout->setSpacing(0);
    for (int number = group.firstLink; number <= group.lastLink; ++number) {
        auto* link = new QToolButton(body);
        link->setObjectName(linkObjectName(number));
        // The style sheet in setColors selects the links by this property, so other tool buttons
        // inside the pane are left alone.
        link->setProperty("navigationLink", true);
        link->setText(Navigation::link(number).caption);
        link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        link->setAutoRaise(true);
        link->setIconSize(QSize(kGlyphSize, kGlyphSize));
        link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &QToolButton::clicked, this, [this, number] { emit linkActivated(number); });
        bodyLayout->addWidget(link);
        // Keeps the rule that link n sits at index n - 1.
        m_links.append(link);
    }
    layout->addWidget(body);

    connect(caption, &GroupCaption::toggled, body, &QWidget::setVisible);
    return box;
}

// The text is rebuilt from the plain caption each time, so a new note replaces the old one instead
// of being added to it. A note "5/8" appears two spaces after the caption.
void NavigationPane::setLinkNote(int number, const QString& note) {
    if (QToolButton* link = linkButton(number)) {
        const QString caption = Navigation::link(number).caption;
        link->setText(note.isEmpty() ? caption : caption + QStringLiteral("  ") + note);
    }
}

// QList::value returns a null pointer for an index outside the list, so number 0 or one past the
// last link gives null, and callers must check for it.
QToolButton* NavigationPane::linkButton(int number) const {
    return m_links.value(number - 1);
}

// m_current changes before either link is redrawn, since updateLink compares against it. Going
// from link 1 to 5, updateLink(1) already sees 5 and draws the dot, then updateLink(5) draws the
// arrow.
void NavigationPane::setCurrentLink(int number) {
    const int previous = m_current;
    m_current = number;
    if (previous >= Navigation::kFirstLink && previous <= Navigation::kLastLink)
        updateLink(previous);
    updateLink(number);
}

void NavigationPane::setColors(const NavigationColors& colors) {
    setFill(colors.background);
    setLines(colors.line, colors.line, colors.line);
    m_header->setColors(colors.header, colors.headerAdaptive, colors.line);
    for (GroupCaption* caption : m_captions)
        caption->setColors(colors.group, colors.groupAdaptive, colors.line);
    // Must be set before the loop below: the arrow is painted into a pixmap with this colour, and
    // the style sheet can recolour only the text.
    m_linkColor = colors.link;
    setStyleSheet(QStringLiteral("QToolButton[navigationLink=\"true\"] { color: %1; background: transparent;"
                                 " border: none; padding: 3px 4px; text-align: left; }"
                                 "QToolButton[navigationLink=\"true\"]:hover { text-decoration: underline; }")
                      .arg(colors.link.name()));
    for (int number = Navigation::kFirstLink; number <= Navigation::kLastLink; ++number)
        updateLink(number);
}

// Derives bold and icon from m_current alone, so it can be repeated at will. A number without a
// button is ignored.
void NavigationPane::updateLink(int number) {
    QToolButton* link = linkButton(number);
    if (!link)
        return;
    const bool current = number == m_current;
    QFont font = link->font();
    font.setBold(current);
    link->setFont(font);
    // The icon is painted for the pane's pixel ratio at this moment; a later change of ratio shows
    // in it only after the next update.
    link->setIcon(QIcon(glyph(current, m_linkColor, devicePixelRatioF())));
}

} // namespace tavistra

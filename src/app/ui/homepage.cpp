/*
 * Lists the reports of the index under a filter that the person picks with three radio buttons. A
 * click and a call from code both end in setFilter(), which clears the selection, changes the
 * heading and calls refill() to rebuild the rows. Rows carry their index position as data, so a
 * selection leads back to its record whatever the sort order. The columns are spread once from
 * outside, and after that a filter on the viewport's events refits them on resize.
 */
#include "app/ui/homepage.h"

#include "app/columnfit.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvlistview.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

namespace tavistra {

namespace {

// The size is relative to the widget's default font: with 10 points, a scale of 2.0 gives 20 and
// 1.25 gives 12.5.
QLabel* headingLabel(const QString& text, const QString& name, qreal scale, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// The index is kept by reference, so it must outlive the page; later changes to it appear at the
// next refill().
HomePage::HomePage(const TInspections& index, QWidget* parent) : QWidget(parent), m_index(index) {
    setObjectName(QStringLiteral("pnlHome"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(headingLabel(QStringLiteral("Tavistra"), QStringLiteral("lblTitle"), 2.0, true, this));
    auto* subtitle = headingLabel(QStringLiteral("Home Inspection Reports"), QStringLiteral("lblSubtitle"),
                                  1.25, false, this);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(subtitle);
    layout->addSpacing(10);

    auto* filterRow = new QHBoxLayout;
    m_heading = headingLabel(reportFilterHeading(m_filter), QStringLiteral("lblReports"), 1.1, true, this);
    filterRow->addWidget(m_heading);
    filterRow->addStretch(1);
    m_upcoming = new TzvRadioButton(QStringLiteral("Upcoming"), this);
    m_upcoming->setObjectName(QStringLiteral("rbUpcomingReports"));
    // Checked before the toggled signal is connected, so setFilter() doesn't run while the list is
    // still to be created. It matches the initial value of m_filter.
    m_upcoming->setChecked(true);
    m_completed = new TzvRadioButton(QStringLiteral("Completed"), this);
    m_completed->setObjectName(QStringLiteral("rbCompletedReports"));
    m_all = new TzvRadioButton(QStringLiteral("All"), this);
    m_all->setObjectName(QStringLiteral("rbAllReports"));
    auto* group = new QButtonGroup(this);
    const std::array<std::pair<QRadioButton*, ReportFilter>, 3> buttons{
        {{m_upcoming, ReportFilter::Upcoming},
         {m_completed, ReportFilter::Completed},
         {m_all, ReportFilter::All}}};
    for (const auto& [button, filter] : buttons) {
        group->addButton(button);
        filterRow->addSpacing(12);
        filterRow->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, filter](bool checked) {
            // Changing the choice toggles two buttons, and the one being switched off is ignored
            // here. A click on Completed arrives with m_filter still at Upcoming and calls
            // setFilter(); a change made by setFilter() itself finds the filter already equal and
            // stops.
            if (checked && filter != m_filter)
                setFilter(filter);
        });
    }
    layout->addLayout(filterRow);

    m_list = new TzvListView(this);
    m_list->setObjectName(QStringLiteral("lvReports"));
    m_list->setOwnerDraw(true);
    m_list->setSortColumns(true);
    m_list->setShowEmptyMsg(true);
    m_list->setEmptyMsg(reportListEmptyText());
    m_list->setHotRow(-1);
    for (const auto& column : reportListColumns())
        m_list->addColumn(column.caption, column.width, column.width);
    // Installed once m_list is set, because eventFilter() reads it.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &TzvListView::rowDoubleClicked, this, [this](int) { emit openRequested(); });
    layout->addWidget(m_list, 1);

    refill();
}

void HomePage::setFilter(ReportFilter filter) {
    // Stored before the button is touched; otherwise the toggled handler would see the old filter
    // and call this method a second time.
    m_filter = filter;
    QRadioButton* button = filter == ReportFilter::Upcoming    ? m_upcoming
                           : filter == ReportFilter::Completed ? m_completed
                                                               : m_all;
    if (!button->isChecked())
        button->setChecked(true); // comes back here through toggled with the filter already set
    clearSelection();
    m_heading->setText(reportFilterHeading(filter));
    refill();
}

void HomePage::refill() {
    // Painting stays off until the rows are sorted again, so the empty and unsorted stages in
    // between aren't drawn.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const ReportListRow& row : reportListRows(m_index, m_filter)) {
        // The position in the index goes in as the row's data, because a row's place in the list
        // changes with filter and sorting. A record at position 7 may sit in row 0 and still be
        // found by selectedPosition().
        const int added = m_list->addRow(row.texts, row.position);
        if (row.bold)
            m_list->rows().setRowState(added, 1);
    }
    m_list->resort();
    m_list->setUpdatesEnabled(true);
}

int HomePage::selectedPosition() const {
    const int row = m_list->selectedRow();
    if (row < 0)
        return -1;
    bool ok = false;
    const int position = m_list->rows().rowData(row).toInt(&ok);
    // Data that doesn't convert to a number gives -1, the same as no selection. Position 0 is a
    // valid record, so callers must test for a negative value, not for zero.
    return ok ? position : -1;
}

QString HomePage::selectedReportNo() const {
    const int row = m_list->selectedRow();
    return row < 0 ? QString() : m_list->rows().text(row, 0);
}

void HomePage::clearSelection() {
    m_list->selectRow(-1);
}

QList<int> HomePage::columnWidths() const {
    QList<int> widths;
    for (int column = 0; column < m_list->header()->count(); ++column)
        widths.append(m_list->header()->sectionSize(column));
    return widths;
}

void HomePage::setColumnWidths(const QList<int>& widths) {
    // Goes by the length of `widths`: a shorter list leaves the remaining columns as they are, and
    // a longer one than the header has sections would be out of range.
    for (int column = 0; column < widths.size(); ++column)
        m_list->header()->resizeSection(column, widths.at(column));
}

void HomePage::spreadColumns() {
    // The namespace is spelled out because this method hides the free function of the same name.
    // The viewport's width is used, as it leaves out the frame and a vertical scroll bar.
    setColumnWidths(tavistra::spreadColumns(columnWidths(), m_list->viewport()->width()));
    m_columnsSpread = true;
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
    // Resizes before spreadColumns() has run are left alone, so the spreading starts from the
    // widths the columns were given.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize && m_columnsSpread)
        fillLastColumn();
    return QWidget::eventFilter(watched, event);
}

void HomePage::fillLastColumn() {
    setColumnWidths(fillWithLastColumn(columnWidths(), m_list->viewport()->width()));
}

} // namespace tavistra

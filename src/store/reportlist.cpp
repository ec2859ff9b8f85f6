/*
 * Turns the index of inspections into the texts and rows of a list view, with its columns,
 * headings and filter. Rows are built in index order by testing each item against the filter and
 * then collecting its texts.
 */
#include "store/reportlist.h"

namespace tavistra {

// The order must match reportListTexts(), which supplies one text per column by position alone.
const std::array<ReportListColumn, 9>& reportListColumns() {
    static const std::array<ReportListColumn, 9> columns = {{
        {QStringLiteral("Report No"), 90},
        {QStringLiteral("Date"), 90},
        {QStringLiteral("Time"), 90},
        {QStringLiteral("Site Address"), 160},
        {QStringLiteral("City"), 110},
        {QStringLiteral("Client 1"), 110},
        {QStringLiteral("Client 2"), 110},
        {QStringLiteral("Client Phone"), 95},
        {QStringLiteral("Client Cell"), 95},
    }};
    return columns;
}

QString reportFilterHeading(ReportFilter filter) {
    switch (filter) {
    case ReportFilter::Upcoming:
        return QStringLiteral("Upcoming Inspections");
    case ReportFilter::Completed:
        return QStringLiteral("Completed Inspections");
    // All shares the result after the switch, which also serves a value outside the enum.
    case ReportFilter::All:
        break;
    }
    return QStringLiteral("All Inspections");
}

bool passesReportFilter(const TInspections::TItem& item, ReportFilter filter) {
    switch (filter) {
    case ReportFilter::Upcoming:
        return !item.Completed;
    case ReportFilter::Completed:
        return item.Completed;
    case ReportFilter::All:
        break;
    }
    return true;
}

QStringList reportListTexts(const TInspections::TItem& item) {
    const QString blank = QStringLiteral(" ");
    return {item.ReportNo,
            item.InspectDate,
            item.InspectTime,
            item.InspectionAddr1,
            item.InspectionCity,
            item.FirstName1 + blank + item.LastName1,
            item.FirstName2 + blank + item.LastName2,
            item.HomePhone,
            item.MobilePhone};
}

std::vector<ReportListRow> reportListRows(const TInspections& index, ReportFilter filter) {
    std::vector<ReportListRow> rows;
    for (int position = 0; position < index.count(); ++position) {
        const TInspections::TItem& item = index.item(position);
        // The row keeps the position in the full index, not in the filtered list. With completed,
        // open, completed items, Upcoming gives one row, and its position is 1.
        if (passesReportFilter(item, filter))
            rows.push_back({position, !item.Completed, reportListTexts(item)});
    }
    return rows;
}

QString reportListEmptyText() {
    return QStringLiteral("There are no inspections to display.");
}

} // namespace tavistra

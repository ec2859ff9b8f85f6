#pragma once

// What the Home page's report list shows of the report index, without any widget: the filter, the
// heading, the columns and the rows.

#include "store/inspections.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace tavistra {

enum class ReportFilter { Upcoming, Completed, All };

struct ReportListColumn {
    QString caption;
    int width; // initial and minimum width in pixels
};
const std::array<ReportListColumn, 9>& reportListColumns();

// "Upcoming Inspections", "Completed Inspections", "All Inspections".
QString reportFilterHeading(ReportFilter filter);
bool passesReportFilter(const TInspections::TItem& item, ReportFilter filter);

// The nine column texts of a record.
QStringList reportListTexts(const TInspections::TItem& item);

struct ReportListRow {
    int position; // the record's position in the index
    bool bold;    // not completed (row state 1)
    QStringList texts;
};
// The rows for a filter, in index order.
std::vector<ReportListRow> reportListRows(const TInspections& index, ReportFilter filter);

// Shown when the list has no row.
QString reportListEmptyText();

} // namespace tavistra

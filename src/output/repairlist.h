#pragma once

// The repair list: the findings of a report that ask for work, the most severe first, as a PDF for the
// client (repairs.pdf in the report output folder) and as a CSV for a spreadsheet or a contractor's quote.

#include "store/severity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavistra {

class ReportDocuments;
struct ReportSources;

// One finding of the list: a reported observation narrative with a severity, a recommendation or both.
struct RepairItem {
    Severity severity = Severity::None;
    QString section;        // the section's name
    QString component;      // the component's name
    QString finding;        // the narrative's name
    QString text;           // the narrative's text, its line breaks kept
    QString location;       // as stored, empty when there is none
    QString recommendation; // the `advise` attribute
    QString priority;
    QString cost;
    QString photo; // the bare file name of its photo in the report folder's Images/

    // Its cells in the order of repairListColumns(); a finding without a severity has an empty first cell.
    QStringList cells() const;
};

// The headings of the list's columns: "Severity", "Section", ... "Photo".
QStringList repairListColumns();

// The list's findings: grouped by severity, the most severe first and those without one last, and within
// a group in the order of the report (section 1 to 9, document order).
QList<RepairItem> repairItems(const ReportDocuments& documents);

// The list as CSV: UTF-8 with a byte order mark, a header row, CR LF line ends, fields quoted as
// RFC 4180 has them. A field that a spreadsheet would take for a formula (it starts with = + - @, a tab
// or a carriage return) starts with an apostrophe instead.
QByteArray repairListCsv(const QList<RepairItem>& items);

inline const QString kRepairListFile = QStringLiteral("repairs.pdf");
// What the PDF says in place of its tables when no finding belongs on the list.
inline const QString kNoRepairItems = QStringLiteral("No findings with a severity or a recommendation.");

// Writes repairs.pdf into the report output folder, and the CSV at `csvPath` when one is given.
// Returns the PDF's path. Throws Error when a file cannot be written.
QString writeRepairList(const ReportSources& sources, const QString& csvPath = {});

} // namespace tavistra

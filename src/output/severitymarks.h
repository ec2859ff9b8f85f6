#pragma once

// What the finished reports show of the findings' severities: a label before each finding's name, the
// counts at the head of the summary with where each finding is, and the summary's items grouped by
// severity. A report without severities shows none of it and reads as it always did.

#include "store/reportdocuments.h"
#include "store/severity.h"

#include <QList>
#include <QString>
#include <array>

namespace tavistra {

// A ticked finding with a severity and where the report shows it.
struct CountedFinding {
    QString section;
    QString name;
    QString target; // the page file, page number or anchor, as the format points to it
};

// The ticked findings of each severity, in report order.
class SeverityCounts {
public:
    // Findings without a severity are not counted.
    void add(Severity severity, const CountedFinding& finding);
    const QList<CountedFinding>& findings(Severity severity) const;
    bool isEmpty() const;

private:
    std::array<QList<CountedFinding>, kSeverities.size()> m_findings;
};

// The groups of the summary, most severe first, then the items without a severity: the order of the
// enum, so a severity's number is its group's.
inline constexpr std::array<Severity, 5> kSummaryGroups = {
    Severity::Safety, Severity::Major, Severity::Repair, Severity::Maintenance, Severity::None};
using SummaryGroups = std::array<QList<Narrative>, kSummaryGroups.size()>;

// A narrative's severity as stored (None without one).
Severity narrativeSeverity(const Narrative& narrative);
// True when one of the items has a severity: only then is the summary grouped.
bool anyHasSeverity(const QList<Narrative>& items);
// The items of each summary group, each group in the order given. Without severities every item is in
// the last group, in the order given.
SummaryGroups summaryGroupsOf(const QList<Narrative>& items);
// The heading of a summary group: the severity's label, "Other Findings" for None.
QString summaryGroupHeading(Severity severity);

// The label before a finding's name in rich text (the HTML report and the PDF's pages): the severity's
// word on its colour, then a blank; empty for None.
QString severityLabelHtml(Severity severity);
// The same in report.rtf: a square in the severity's colour and the word in bold. `colourIndex` is the
// colour's entry in the document's colour table.
QString severityLabelRtf(Severity severity, int colourIndex);

} // namespace tavistra

/*
 * Collects and words the severity marks of a report. SeverityCounts files findings under the
 * severity's number, summaryGroupsOf sorts narratives by that same number, and the label functions
 * turn a severity into HTML or RTF, with None giving no label.
 */
#include "output/severitymarks.h"

#include <algorithm>

namespace tavistra {

void SeverityCounts::add(Severity severity, const CountedFinding& finding) {
    if (severity != Severity::None)
        m_findings[static_cast<size_t>(severity)].append(finding);
}

const QList<CountedFinding>& SeverityCounts::findings(Severity severity) const {
    // Static because a reference is returned: a local list would be gone by the time the caller
    // reads it.
    static const QList<CountedFinding> none;
    return severity == Severity::None ? none : m_findings[static_cast<size_t>(severity)];
}

bool SeverityCounts::isEmpty() const {
    return std::all_of(m_findings.begin(), m_findings.end(),
                       [](const QList<CountedFinding>& findings) { return findings.isEmpty(); });
}

Severity narrativeSeverity(const Narrative& narrative) {
    return severityFromValue(narrative.attribute(kSeverityAttribute));
}

bool anyHasSeverity(const QList<Narrative>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const Narrative& item) { return narrativeSeverity(item) != Severity::None; });
}

SummaryGroups summaryGroupsOf(const QList<Narrative>& items) {
    // None must be 4, the last of five groups, for the cast below to stay inside the array.
    static_assert(static_cast<size_t>(Severity::None) == kSummaryGroups.size() - 1);
    SummaryGroups groups;
    for (const Narrative& item : items)
        groups[static_cast<size_t>(narrativeSeverity(item))].append(item);
    return groups;
}

QString summaryGroupHeading(Severity severity) {
    return severity == Severity::None ? QStringLiteral("Other Findings") : severityLabel(severity);
}

QString severityLabelHtml(Severity severity) {
    if (severity == Severity::None)
        return {};
    // One arg call with three texts fills all places at once, so a "%1" within a label would stay
    // text.
    return QStringLiteral("<span style=\"background-color:%1; color:%2\"><b>&nbsp;%3&nbsp;</b></span>&nbsp;")
        .arg(severityColour(severity), severityTextColour(severity), severityLabel(severity).toHtmlEscaped());
}

// RTF takes the first blank after \b as the control word's end; the second prints, parting square
// and word.
QString severityLabelRtf(Severity severity, int colourIndex) {
    if (severity == Severity::None)
        return {};
    // U+25A0, a black square; "#" where a reader cannot show it.
    return QStringLiteral("{\\cf%1 \\u9632#}{\\b  %2}").arg(colourIndex).arg(severityLabel(severity));
}

} // namespace tavistra

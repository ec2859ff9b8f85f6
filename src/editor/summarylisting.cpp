/*
 * Collects the marked narratives of the numbered sections into one flat list of lines, filtered by
 * severity when asked. A section with two matching items gives five entries: the heading, then a
 * text and an empty line for each item.
 */
#include "editor/summarylisting.h"

#include "store/reportdocuments.h"

namespace tavistra {

QStringList summaryListing(const ReportDocuments& documents, std::optional<Severity> only) {
    static const QChar kBold(2);
    QStringList lines;
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const XmlElement root = documents.section(number).documentElement();
        bool headed = false;
        for (const XmlElement& component : root.findChild(QStringLiteral("Observations")).children()) {
            for (const XmlElement& narrative : component.children()) {
                if (narrative.attribute(QStringLiteral("addsum")) != QLatin1String("yes"))
                    continue;
                // An unset filter lets every item through, which is different from a filter set to
                // Severity::None.
                if (only && severityFromValue(narrative.attribute(kSeverityAttribute)) != *only)
                    continue;
                // The heading waits for the first item that passes both tests, so a section
                // without one leaves no trace in the listing.
                if (!headed) {
                    lines.append(kBold + root.attribute(QStringLiteral("name")) + kBold);
                    headed = true;
                }
                lines.append(narrative.value());
                lines.append(QString());
            }
        }
    }
    return lines;
}

} // namespace tavistra

/*
 * Takes a paged report through its parts in a fixed order, writing each only when beginStep
 * returns true; the bar's position is not moved here.
 */
#include "output/reportparts.h"

#include "output/selection.h"

namespace tavistra {

void writeReportParts(RunProgress& progress, const ReportDocuments& documents, ReportParts& parts) {
    if (progress.beginStep(QStringLiteral("Creating cover...")))
        parts.writeCover();
    if (progress.beginStep(QStringLiteral("Creating index...")))
        parts.writeIndex();
    if (progress.beginStep(QStringLiteral("Creating general section...")))
        parts.writeGeneral();
    // Sections count from 1. If the callback cancels as section 3 begins, beginStep returns false
    // for it and every later one, so the loop runs out without writing.
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number) {
        const XmlDocument& section = documents.section(number);
        const QString name = sectionName(section);
        if (progress.beginStep(QStringLiteral("Creating ") + name.toLower() + QStringLiteral(" section...")))
            parts.writeSection(section, name);
    }
    if (progress.beginStep(QStringLiteral("Creating summary...")))
        parts.writeSummary();
    if (progress.beginStep(QStringLiteral("Creating recommend reading...")))
        parts.writeRecommendReading();
}

} // namespace tavistra

#pragma once

// The parts of a paged report (report.rtf, report.pdf) in the order they are written, each a step of
// the generator window.

#include "output/reportgenerator.h"
#include "store/reportdocuments.h"

namespace tavistra {

class ReportParts {
public:
    virtual ~ReportParts() = default;

    virtual void writeCover() = 0;
    virtual void writeIndex() = 0;
    virtual void writeGeneral() = 0;
    virtual void writeSection(const XmlDocument& section, const QString& name) = 0;
    virtual void writeSummary() = 0;
    virtual void writeRecommendReading() = 0;
};

// Cover, index, general information, the nine sections, summary and recommended reading, each shown as
// its step begins; after a cancel the remaining parts are not written.
void writeReportParts(RunProgress& progress, const ReportDocuments& documents, ReportParts& parts);

} // namespace tavistra

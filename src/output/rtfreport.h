#pragma once

#include "output/reportgenerator.h"

namespace tavistra {

// The RTF report: report.rtf in the report output folder, the same content as the HTML report laid
// out as parts that each start a page, with pictures linked from images/.
class RtfReportGenerator : public ReportGenerator {
public:
    explicit RtfReportGenerator(const ReportSources& sources) : m_sources(sources) {}

    QString caption() const override; // "Generating RTF Report..."
    // The fifteen steps: cover, index, general information, nine sections, summary, recommend
    // reading and "Opening report..."; "Saving report..." saves report.rtf, also after a cancel.
    GenerationResult run(const ProgressCallback& progress) override;
    QString resultFile() const override; // Report/report.rtf
    // Starts the desktop's program for RTF files with the document, or lets the desktop open it.
    void openResult(Desktop& desktop) const override;

private:
    ReportSources m_sources;
};

} // namespace tavistra

#pragma once

#include "output/reportgenerator.h"

namespace tavistra {

// The PDF report: report.pdf in the report output folder, the parts of the RTF report on letter pages
// with the pictures inside and the index's real page numbers, fonts embedded.
class PdfReportGenerator : public ReportGenerator {
public:
    explicit PdfReportGenerator(const ReportSources& sources) : m_sources(sources) {}

    QString caption() const override; // "Generating PDF Report..."
    // The steps of the RTF report; "Saving report..." lays out and writes report.pdf, also after a cancel.
    GenerationResult run(const ProgressCallback& progress) override;
    QString resultFile() const override; // Report/report.pdf
    // Lets the desktop open the document.
    void openResult(Desktop& desktop) const override;

private:
    ReportSources m_sources;
};

} // namespace tavistra

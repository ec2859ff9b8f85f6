#pragma once

#include "output/reportgenerator.h"

namespace tavistra {

// The HTML report: numbered pages index-1.html, index-2.html, ... with their pictures and documents
// in the report output folder, linked to each other with relative links only.
class HtmlReportGenerator : public ReportGenerator {
public:
    explicit HtmlReportGenerator(const ReportSources& sources) : m_sources(sources) {}

    QString caption() const override; // "Generating HTML Report..."
    // The fifteen steps: cover, general information, nine sections, summary, recommend reading, the
    // report index page (written even after a cancel) and "Launching browser...".
    GenerationResult run(const ProgressCallback& progress) override;
    QString resultFile() const override; // Report/index-1.html
    // Opens index-1.html in the default browser.
    void openResult(Desktop& desktop) const override;

private:
    ReportSources m_sources;
};

} // namespace tavistra

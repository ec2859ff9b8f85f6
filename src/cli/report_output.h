#pragma once

#include "cli/subcommand.h"

#include <memory>

namespace tavistra {
class DataFolders;
class ReportGenerator;
struct ReportSources;
} // namespace tavistra

namespace tavistra::cli {

// The folder of a report of the user's data folders; the master templates and names outside the
// reports folder have none (Error).
QString existingReportFolder(const DataFolders& folders, const QString& reportNo);

// `report FORMAT REPORT_NO`: the finished report of a report in the user's data folders, as the program
// creates it, marked completed on success.
class ReportOutput : public Subcommand {
public:
    using MakeGenerator = std::unique_ptr<ReportGenerator> (*)(const ReportSources& sources);

protected:
    ReportOutput(const QString& format, const QString& made, MakeGenerator makeGenerator);
    int run(const QCommandLineParser& parser, Io& io) const override;

private:
    MakeGenerator m_makeGenerator;
};

// `report html REPORT_NO`: the web pages.
class HtmlReport final : public ReportOutput {
public:
    HtmlReport();
};

// `report rtf REPORT_NO`: report.rtf, its pictures read but not drawn.
class RtfReport final : public ReportOutput {
public:
    RtfReport();
};

// `report pdf REPORT_NO`: report.pdf, laid out with the GUI library's fonts.
class PdfReport final : public ReportOutput {
public:
    PdfReport();
    bool paints() const override { return true; }
};

} // namespace tavistra::cli

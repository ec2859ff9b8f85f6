#pragma once

#include "cli/subcommands.h"

#include <map>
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

// The generators of the report formats a module carries ("html", "rtf", "pdf"): the PDF report lays
// out text with the GUI library's fonts, which a module on Qt Core alone goes without.
using ReportFormats =
    std::map<QString, std::function<std::unique_ptr<ReportGenerator>(const ReportSources& sources)>>;

template <typename Generator> std::unique_ptr<ReportGenerator> makeGenerator(const ReportSources& sources) {
    return std::make_unique<Generator>(sources);
}

// `report html|rtf|pdf REPORT_NO`: the finished report of a report in the user's data folders, as the
// program creates it, marked completed on success; and `report check REPORT`. Serves the formats given.
SubcommandEntry reportSubcommand(ReportFormats formats);

} // namespace tavistra::cli

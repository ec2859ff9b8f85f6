#pragma once

#include "cli/subcommands.h"

namespace tavistra {
class DataFolders;
}

namespace tavistra {
class DataFolders;
}

namespace tavistra::cli {

// The folder of a report of the user's data folders; the master templates and names outside the
// reports folder have none (Error).
QString existingReportFolder(const DataFolders& folders, const QString& reportNo);

// `report html REPORT_NO` and `report rtf REPORT_NO`: the finished report of a report in the user's
// data folders, as the program creates it, marked completed on success.
SubcommandEntry reportSubcommand();

} // namespace tavistra::cli

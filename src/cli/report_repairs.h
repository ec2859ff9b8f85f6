#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `report repairs REPORT [--csv FILE]`: the repair list, repairs.pdf in the report output folder, and
// with --csv the same findings as a CSV file.
class ReportRepairs final : public Subcommand {
public:
    ReportRepairs();
    bool paints() const override { return true; }

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

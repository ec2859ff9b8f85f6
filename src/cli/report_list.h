#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `list`: the report index as the Home page lists it, tab-separated.
class ListReports final : public Subcommand {
public:
    ListReports();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

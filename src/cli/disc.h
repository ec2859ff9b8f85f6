#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `disc REPORT_NO (--iso FILE | --zip FILE | --folder DIR)`: the finished report staged as for a disc
// (Report/, autorun.inf, the launchers), then written as an ISO image, a ZIP archive or into a folder.
class Disc final : public Subcommand {
public:
    Disc();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

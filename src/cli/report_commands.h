#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `new-report`: books an inspection from a JSON record on standard input and prints its number.
class NewReport final : public Subcommand {
public:
    NewReport();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

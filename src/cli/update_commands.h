#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `update check [--url URL]`: which version the update location offers against the installed one;
// exit code 0 when up to date, 10 when a newer version is offered.
class UpdateCheckCommand final : public Subcommand {
public:
    UpdateCheckCommand();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `update sign DESCRIPTION KEY`: writes DESCRIPTION.sig for a release.
class UpdateSign final : public Subcommand {
public:
    UpdateSign();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

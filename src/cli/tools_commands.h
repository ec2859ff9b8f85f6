#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `backup DIR [--skip-same]`: copies all inspection data into DIR.
class Backup final : public Subcommand {
public:
    Backup();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `restore DIR [--skip-same] [--unchecked] --yes`: brings the data of a backup back.
class Restore final : public Subcommand {
public:
    Restore();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `service-load [--area N] [--stove] ...`: the house's electrical load.
class ServiceLoad final : public Subcommand {
public:
    ServiceLoad();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

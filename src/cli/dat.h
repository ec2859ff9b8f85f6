#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `dat dump FILE`: a stored file (reports.dat, config.dat, contacts.dat, an update description) as JSON.
class DatDump final : public Subcommand {
public:
    DatDump();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `dat write FILE`: a stored file written from JSON on standard input.
class DatWrite final : public Subcommand {
public:
    DatWrite();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

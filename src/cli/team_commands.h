#pragma once

#include "cli/subcommand.h"

namespace tavistra::cli {

// `team init URL`: sets up the team's tables in an empty database.
class TeamInit final : public Subcommand {
public:
    TeamInit();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team join URL [--inspector NAME]`: joins the data folder to a team and synchronises.
class TeamJoin final : public Subcommand {
public:
    TeamJoin();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team status`: the folder's team as JSON.
class TeamStatusCommand final : public Subcommand {
public:
    TeamStatusCommand();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team sync`: takes the team's index, address book and library, sends the reports this folder holds.
class TeamSyncCommand final : public Subcommand {
public:
    TeamSyncCommand();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team checkout REPORT_NO [--keep]`: takes a report's lease and the server's files.
class TeamCheckout final : public Subcommand {
public:
    TeamCheckout();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team checkin REPORT_NO [--keep-lease]`: sends a report's changed files and lets its lease go.
class TeamCheckin final : public Subcommand {
public:
    TeamCheckin();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

// `team break REPORT_NO --yes`: breaks a report's lease, whoever holds it.
class TeamBreak final : public Subcommand {
public:
    TeamBreak();

protected:
    int run(const QCommandLineParser& parser, Io& io) const override;
};

} // namespace tavistra::cli

#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <map>

namespace tavistra::cli {

// Output streams of one command-line run.
struct Io {
    QTextStream& out;
    QTextStream& err;
};

// A subcommand: gets the words after its name, returns the exit code.
using Subcommand = std::function<int(const QStringList& arguments, Io& io)>;

struct SubcommandEntry {
    QString usage;
    Subcommand run;
};

// Every subcommand by name. Subsystems add theirs in registerSubcommands().
std::map<QString, SubcommandEntry>& subcommands();

int run(const QStringList& arguments);

} // namespace tavistra::cli

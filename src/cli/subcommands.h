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
    // Whether this module carries out the words after the name; unset: every use of the command.
    std::function<bool(const QStringList& arguments)> serves = {};
};

// Every subcommand of this module by name, added by its registerSubcommands().
std::map<QString, SubcommandEntry>& subcommands();

// Whether this module carries out the command line (the program's name first); help and unknown
// commands are not its own.
bool serves(const QStringList& arguments);
int run(const QStringList& arguments);

} // namespace tavistra::cli

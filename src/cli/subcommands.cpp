/*
 * Dispatches a command line to the handlers in one table, keyed by the command's word. Both serves
 * and run have the table filled before they look a word up in it. Help and the version are
 * answered here, and an Error thrown by a handler becomes a message and exit code 1.
 */
#include "cli/subcommands.h"

#include "support/error.h"
#include "support/programversion.h"

#include <cstdio>

namespace tavistra::cli {

std::map<QString, SubcommandEntry>& subcommands() {
    // Created on the first call, so it exists whenever a registration reaches it, whatever the
    // start-up order of other globals.
    static std::map<QString, SubcommandEntry> table;
    return table;
}

void registerSubcommands();

namespace {

void registerOnce() {
    // The comma expression makes the call yield true, and the static's initialisation runs it only
    // once.
    static const bool registered = (registerSubcommands(), true);
    (void)registered;
}

void printHelp(QTextStream& out) {
    out << "Usage: tavistra-cli COMMAND [ARGUMENTS]\n\n"
        << "Tavistra's operations on your inspection data, from the command line.\n\n"
        << "Commands:\n"
        << "  --help       show this help\n"
        << "  --version    show the program version\n";
    for (const auto& [name, entry] : subcommands())
        out << "  " << entry.usage << "\n";
}

} // namespace

bool serves(const QStringList& arguments) {
    registerOnce();
    if (arguments.size() < 2)
        return false;
    const auto found = subcommands().find(arguments[1]);
    return found != subcommands().end() && (!found->second.serves || found->second.serves(arguments.mid(2)));
}

int run(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    Io io{out, err};
    registerOnce();
    const QStringList words = arguments.mid(1);
    // Testing for no words first protects the calls of first(). A bare call prints the same help
    // but counts as a mistake, exit code 2.
    if (words.isEmpty() || words.first() == QLatin1String("--help") || words.first() == QLatin1String("-h")) {
        printHelp(out);
        return words.isEmpty() ? 2 : 0;
    }
    if (words.first() == QLatin1String("--version")) {
        out << "Tavistra " << programVersion() << "\n";
        return 0;
    }
    const auto found = subcommands().find(words.first());
    if (found == subcommands().end()) {
        err << "Unknown command: " << words.first() << "\n";
        printHelp(err);
        return 2;
    }
    try {
        return found->second.run(words.mid(1), io);
    } catch (const Error& error) {
        // Flushed first so that output the command has already written appears before its error on
        // a shared terminal.
        out.flush();
        err << error.message() << "\n";
        return 1;
    }
}

} // namespace tavistra::cli

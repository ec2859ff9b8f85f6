/*
 * Turns the program's arguments into one subcommand call and an exit code: 0 for success, 1 for an
 * Error thrown by the subcommand, 2 for a command line that is not understood. The subcommand is
 * looked up twice: first to decide which kind of Qt application to create, then again in run,
 * which executes it. When the lookup fails but the first word names a group, that group's commands
 * are listed instead of the whole help.
 */
#include "cli/commandline.h"

#include "support/error.h"
#include "support/programversion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

namespace tavistra::cli {

namespace {

// The subcommands whose name begins with `group` ("report"), for a group named without its verb.
std::vector<const Subcommand*> groupOf(const QString& group) {
    // Collects plain pointers for listing only; the subcommands stay owned by the table behind
    // subcommands().
    std::vector<const Subcommand*> members;
    for (const auto& subcommand : subcommands()) {
        if (subcommand->name().section(QLatin1Char(' '), 0, 0) == group)
            members.push_back(subcommand.get());
    }
    return members;
}

void listCommands(QTextStream& stream, const std::vector<const Subcommand*>& commands) {
    for (const Subcommand* subcommand : commands)
        stream << "  " << subcommand->synopsis() << "\n      " << subcommand->summary() << "\n";
}

void printHelp(QTextStream& stream) {
    std::vector<const Subcommand*> all;
    for (const auto& subcommand : subcommands())
        all.push_back(subcommand.get());
    stream << "Usage: tavistra-cli COMMAND [ARGUMENTS]\n\n"
           << "Tavistra's operations on your inspection data, from the command line.\n\n"
           << "Commands:\n"
           << "  --help\n      show this help\n"
           << "  --version\n      show the program version\n";
    listCommands(stream, all);
    stream << "\n`tavistra-cli COMMAND --help` shows a command's arguments and options.\n";
}

bool isHelp(const QString& word) {
    return word == QLatin1String("--help") || word == QLatin1String("-h");
}

// A group named without a verb it has ("report", "report doc"): its verbs, as help or as the usage
// of a command line not understood.
int runGroup(const QStringList& words, const std::vector<const Subcommand*>& group, Io& io) {
    if (words.size() > 1 && isHelp(words[1])) {
        listCommands(io.out, group);
        return 0;
    }
    // At most two words are quoted back: "report foo x" is reported as "report foo". The caller
    // guarantees at least one word.
    io.err << (words.size() > 1 ? QStringLiteral("Unknown command: ") + words.mid(0, 2).join(QLatin1Char(' '))
                                : QStringLiteral("Missing command after ") + words[0])
           << "\n";
    listCommands(io.err, group);
    return 2;
}

// A picture that names no resolution of its own reads as 96 dpi, as with the GUI library's platform;
// report.rtf states the size of every picture it carries.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool paints) {
    // Qt needs this attribute, like the platform variable below, in place before the application
    // object is constructed.
    if (!paints) {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        return std::make_unique<QCoreApplication>(argc, argv);
    }
    // Text is laid out with the GUI library's fonts, never on a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Skips the program's own name. The words are taken from argv before the Qt application exists,
// because its constructor removes the options it recognizes itself.
QStringList wordsOf(int argc, char** argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    return words;
}

} // namespace

const Subcommand* findSubcommand(const QStringList& words) {
    // Two words are tried before one, so a longer name wins over a one-word command that begins
    // the same way.
    for (const qsizetype length : {2, 1}) {
        const QString name = words.mid(0, length).join(QLatin1Char(' '));
        for (const auto& subcommand : subcommands()) {
            if (words.size() >= length && subcommand->name() == name)
                return subcommand.get();
        }
    }
    return nullptr;
}

int run(const QStringList& words) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    Io io{out, err};
    // The same help is printed in both cases, but leaving out the command is a usage error and
    // returns 2.
    if (words.isEmpty() || isHelp(words.first())) {
        printHelp(out);
        return words.isEmpty() ? 2 : 0;
    }
    if (words.first() == QLatin1String("--version")) {
        out << "Tavistra " << programVersion() << "\n";
        return 0;
    }
    const Subcommand* subcommand = findSubcommand(words);
    if (!subcommand) {
        if (const auto group = groupOf(words.first()); !group.empty())
            return runGroup(words, group, io);
        err << "Unknown command: " << words.first() << "\n";
        printHelp(err);
        return 2;
    }
    try {
        // A name has one word more than it has blanks, and that many words are dropped: "report
        // pdf" has one blank, so the arguments start at the third word.
        return subcommand->execute(words.mid(subcommand->name().count(QLatin1Char(' ')) + 1), io);
    } catch (const Error& error) {
        // Output produced before the failure is flushed first, so it appears ahead of the message
        // when both streams go to the same place.
        out.flush();
        err << error.message() << "\n";
        return 1;
    }
}

int runCommandLine(int argc, char** argv) {
    const QStringList words = wordsOf(argc, argv);
    const Subcommand* subcommand = findSubcommand(words);
    // An unknown command makes the lookup null and gets the lighter application, which is enough
    // to print help.
    const std::unique_ptr<QCoreApplication> app =
        makeApplication(argc, argv, subcommand && subcommand->paints());
    QCoreApplication::setApplicationName(QStringLiteral("Tavistra"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orlenwick"));
    QCoreApplication::setApplicationVersion(programVersion());
    return run(words);
}

} // namespace tavistra::cli

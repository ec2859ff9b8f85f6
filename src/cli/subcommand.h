#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tavistra::cli {

// Output streams of one command-line run.
struct Io {
    QTextStream& out;
    QTextStream& err;
};

// A word the subcommand takes in its place, always given.
struct Argument {
    QString name; // as the usage shows it: "REPORT_NO"
    QString description;
    bool repeats = false; // the last argument only: given once or more ("PATH…")
};

// Options of which at most one is given; a required choice takes exactly one. An option that stands
// alone is a choice of one.
struct OptionChoice {
    QList<QCommandLineOption> options;
    bool required = false;
    QString whenMissing = {}; // what is wrong when a required choice is not made; empty: "Missing option"
};

// What a subcommand takes after its name, declared once: the parser, the usage and the checks all
// come from it.
struct Syntax {
    QList<Argument> arguments;
    QList<OptionChoice> options;
};

// One verb of tavistra-cli ("list", "report html"). It parses the words after its name with a
// QCommandLineParser, answers --help with its usage, and refuses a command line it does not take with
// what is wrong and its usage (exit code 2).
class Subcommand {
public:
    Subcommand(QString name, QString summary, Syntax syntax);
    virtual ~Subcommand() = default;
    Subcommand(const Subcommand&) = delete;
    Subcommand& operator=(const Subcommand&) = delete;

    // The words that call it after the program's name.
    const QString& name() const { return m_name; }
    // What it does, in one line.
    const QString& summary() const { return m_summary; }
    // Its name with the arguments and options it takes: "backup DIR [--skip-same]".
    QString synopsis() const;
    // The usage it prints for --help and after a command line it does not take.
    QString usage() const;
    // Whether it draws text or pictures, which takes the GUI library's platform (offscreen) and fonts.
    virtual bool paints() const { return false; }

    // Parses the words after its name and runs: 0 on success, 1 when the work failed (Error), 2 for a
    // command line it does not take.
    int execute(const QStringList& words, Io& io) const;

protected:
    // The work, on arguments that have passed every check of the syntax.
    virtual int run(const QCommandLineParser& parser, Io& io) const = 0;
    // Refuses the command line: what is wrong and the usage on standard error; exit code 2.
    int refuse(const QString& wrong, Io& io) const;

private:
    void declare(QCommandLineParser& parser) const;
    // What is wrong with a parsed command line; empty when nothing is.
    QString whatIsWrong(const QCommandLineParser& parser) const;

    QString m_name;
    QString m_summary;
    Syntax m_syntax;
};

} // namespace tavistra::cli

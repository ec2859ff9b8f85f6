/*
 * Runs the backup, restore and service-load subcommands. Backup and restore each build a run
 * object from the application's data folder and the absolute DIR, then hand it to
 * copyWithSummary(), which stops on a refusal, draws progress on the error stream and turns the
 * outcome into the exit code. Service-load works from one table, kLoadOptions, which both declares
 * the options and says which input field each of them fills.
 */
#include "cli/tools_commands.h"

#include "store/datafolders.h"
#include "support/nodesktop.h"
#include "tools/backuprestore.h"
#include "tools/serviceload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <unistd.h>

namespace tavistra::cli {

namespace {

// "12/340 files" on the terminal, rewritten in place a few times a second.
class ProgressLine {
public:
    // With standard error redirected to a file or pipe nothing is drawn, so no control characters
    // end up in a log.
    explicit ProgressLine(QTextStream& err) : m_err(err), m_shown(::isatty(STDERR_FILENO) == 1) {
        m_clock.start();
    }
    // Both callbacks capture this, so the ProgressLine must outlive the run that calls them.
    CopyProgress progress() {
        CopyProgress p;
        p.counting = [this](qint64 counted) { m_total = counted; };
        p.handled = [this](qint64 handled) { show(handled); };
        return p;
    }
    void finish() {
        if (m_shown && m_written) {
            // Returns to the first column and erases the line, so the summary does not start
            // behind leftover digits.
            m_err << "\r\033[K";
            m_err.flush();
        }
    }

private:
    void show(qint64 handled) {
        // Draws at most once per 100 ms, except for the last file: with 340 files, 12 handled
        // after 40 ms is dropped, 340 handled after 40 ms is drawn.
        if (!m_shown || (m_clock.elapsed() < 100 && handled != m_total))
            return;
        m_clock.restart();
        m_written = true;
        m_err << "\r" << handled << "/" << m_total << " files";
        m_err.flush();
    }

    QTextStream& m_err;
    bool m_shown;
    bool m_written = false;
    qint64 m_total = 0;
    QElapsedTimer m_clock;
};

const Argument kFolder{QStringLiteral("DIR"), QStringLiteral("the backup folder")};
const QCommandLineOption kSkipSame(QStringLiteral("skip-same"),
                                   QStringLiteral("leave out files whose copy has the same size and time"));
const QCommandLineOption kYes(QStringLiteral("yes"),
                              QStringLiteral("go ahead: the backup's data replaces yours"));
const QCommandLineOption kUnchecked(QStringLiteral("unchecked"),
                                    QStringLiteral("restore a backup that has no list of its files to check"));

QString absoluteFolder(const QCommandLineParser& parser) {
    // Needs a positional argument, as constFirst() must not be called on an empty list. A relative
    // DIR counts from the working directory: in /data/x, ../b becomes /data/b.
    return QDir::cleanPath(QDir::current().absoluteFilePath(parser.positionalArguments().constFirst()));
}

QString terminalText(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Runs a backup or restore with a progress line and prints the summary; 1 when anything failed.
template <typename Run> int copyWithSummary(Run& run, Io& io) {
    if (const QString refusal = run.refusal(); !refusal.isEmpty()) {
        io.err << terminalText(refusal) << "\n";
        return 1;
    }
    ProgressLine line(io.err);
    const CopyOutcome outcome = run.run(line.progress());
    line.finish();
    // The counts go to the output stream even after an incomplete run; only the closing message
    // moves to the error stream then.
    io.out << "Copied " << outcome.copied << ", skipped " << outcome.skipped << " of " << outcome.total
           << " files.\n";
    (outcome.complete() ? io.out : io.err) << terminalText(Run::endMessage(outcome)) << "\n";
    return outcome.complete() ? 0 : 1;
}

// The calculator's fields as options, in the window's order: a value (amperes unless said otherwise) or a
// load that is there or not.
struct LoadOption {
    const char* name;
    const char* valueName; // empty for a load that is there or not
    const char* description;
    // Each table row sets exactly one of the two member pointers; ServiceLoad::run() tests present
    // to tell them apart.
    QString ServiceLoadInputs::*value = nullptr;
    bool ServiceLoadInputs::*present = nullptr;

    QCommandLineOption option() const {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                                  QString::fromLatin1(valueName));
    }
};

const LoadOption kLoadOptions[] = {
    {"area", "N", "the floor area in square feet (1000)", &ServiceLoadInputs::squareFootage},
    {"stove", "", "an electric stove", nullptr, &ServiceLoadInputs::stove},
    {"dryer", "", "an electric dryer", nullptr, &ServiceLoadInputs::dryer},
    {"water-heater", "", "an electric water heater", nullptr, &ServiceLoadInputs::waterHeater},
    {"stoves", "N", "the number of additional stoves (0)", &ServiceLoadInputs::additionalStoves},
    {"sauna", "A", "a sauna", &ServiceLoadInputs::sauna},
    {"furnace", "A", "an electric furnace", &ServiceLoadInputs::furnace},
    {"baseboard", "A", "baseboard heaters", &ServiceLoadInputs::baseboard},
    {"air", "A", "air conditioning", &ServiceLoadInputs::air},
    {"kiln", "A", "a kiln", &ServiceLoadInputs::kiln},
    {"other", "A", "other loads", &ServiceLoadInputs::other},
};

QList<OptionChoice> serviceLoadOptions() {
    QList<OptionChoice> options;
    for (const LoadOption& load : kLoadOptions)
        options.append({{load.option()}});
    return options;
}

} // namespace

Backup::Backup()
    : Subcommand(QStringLiteral("backup"), QStringLiteral("copy all inspection data into DIR"),
                 {{kFolder}, {{{kSkipSame}}}}) {}

int Backup::run(const QCommandLineParser& parser, Io& io) const {
    TrashOnlyDesktop desktop;
    BackupRun copy(backup::applicationFolder(DataFolders::standard()), absoluteFolder(parser),
                   parser.isSet(kSkipSame), desktop);
    return copyWithSummary(copy, io);
}

// Restore::run() does not look at kYes itself, so the confirmation rests on its declaration here.
Restore::Restore()
    : Subcommand(
          QStringLiteral("restore"), QStringLiteral("bring the data of a backup back"),
          {{kFolder},
           {{{kSkipSame}},
            {{kUnchecked}},
            {{kYes},
             true,
             QStringLiteral(
                 "A restore replaces your inspection data with the backup's. Add --yes to go ahead.")}}}) {}

int Restore::run(const QCommandLineParser& parser, Io& io) const {
    TrashOnlyDesktop desktop;
    RestoreRun copy(backup::applicationFolder(DataFolders::standard()), absoluteFolder(parser),
                    parser.isSet(kSkipSame), desktop);
    // A refused copy skips this test and gets its reason, with exit code 1, from
    // copyWithSummary(); here 2 stands for the missing --unchecked.
    if (copy.refusal().isEmpty() && !copy.canBeChecked() && !parser.isSet(kUnchecked)) {
        io.err << "This backup has no list of its files (it was made by an older version), so it cannot be "
                  "checked for missing or damaged files. Add --unchecked to restore it anyway.\n";
        return 2;
    }
    return copyWithSummary(copy, io);
}

ServiceLoad::ServiceLoad()
    : Subcommand(QStringLiteral("service-load"), QStringLiteral("the house's electrical load"),
                 {{}, serviceLoadOptions()}) {}

int ServiceLoad::run(const QCommandLineParser& parser, Io& io) const {
    ServiceLoadInputs inputs;
    for (const LoadOption& load : kLoadOptions) {
        const QString name = QString::fromLatin1(load.name);
        // A flag is written either way, while a value that was not given keeps the default from
        // ServiceLoadInputs. So --stove --kiln 30 sets stove to true, dryer and waterHeater to
        // false and kiln to the text 30; the numbers in the help texts set nothing.
        if (load.present)
            inputs.*load.present = parser.isSet(name);
        else if (parser.isSet(name))
            inputs.*load.value = parser.value(name);
    }
    io.out << serviceLoadMessage(serviceLoadAmps(inputs)) << "\n";
    return 0;
}

} // namespace tavistra::cli

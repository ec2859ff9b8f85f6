#include "cli/tools_commands.h"

#include "store/datafolders.h"
#include "support/nodesktop.h"
#include "tools/backuprestore.h"
#include "tools/serviceload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace tavistra::cli {

namespace {

// "12/340 files" on the terminal, rewritten in place a few times a second.
class ProgressLine {
public:
    explicit ProgressLine(QTextStream& err) : m_err(err), m_shown(::isatty(STDERR_FILENO) == 1) {
        m_clock.start();
    }
    CopyProgress progress() {
        CopyProgress p;
        p.counting = [this](qint64 counted) { m_total = counted; };
        p.handled = [this](qint64 handled) { show(handled); };
        return p;
    }
    void finish() {
        if (m_shown && m_written) {
            m_err << "\r\033[K";
            m_err.flush();
        }
    }

private:
    void show(qint64 handled) {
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

struct CopyArguments {
    QString folder;
    bool skipSame = false;
    bool yes = false;
    bool unchecked = false;
};

std::optional<CopyArguments> copyArguments(const QStringList& arguments, bool restoring) {
    CopyArguments parsed;
    for (const QString& word : arguments) {
        if (word == QLatin1String("--skip-same"))
            parsed.skipSame = true;
        else if (restoring && word == QLatin1String("--yes"))
            parsed.yes = true;
        else if (restoring && word == QLatin1String("--unchecked"))
            parsed.unchecked = true;
        else if (word.startsWith(QLatin1String("--")) || !parsed.folder.isEmpty())
            return std::nullopt;
        else
            parsed.folder = QDir::cleanPath(QDir::current().absoluteFilePath(word));
    }
    if (parsed.folder.isEmpty())
        return std::nullopt;
    return parsed;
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
    io.out << "Copied " << outcome.copied << ", skipped " << outcome.skipped << " of " << outcome.total
           << " files.\n";
    (outcome.complete() ? io.out : io.err) << terminalText(Run::endMessage(outcome)) << "\n";
    return outcome.complete() ? 0 : 1;
}

int backupCommand(const QStringList& arguments, Io& io) {
    const auto parsed = copyArguments(arguments, false);
    if (!parsed) {
        io.err << "Usage: tavistra-cli backup DIR [--skip-same]\n";
        return 2;
    }
    TrashOnlyDesktop desktop;
    BackupRun run(backup::applicationFolder(DataFolders::standard()), parsed->folder, parsed->skipSame,
                  desktop);
    return copyWithSummary(run, io);
}

int restoreCommand(const QStringList& arguments, Io& io) {
    const auto parsed = copyArguments(arguments, true);
    if (!parsed) {
        io.err << "Usage: tavistra-cli restore DIR [--skip-same] [--unchecked] --yes\n";
        return 2;
    }
    if (!parsed->yes) {
        io.err << "A restore replaces your inspection data with the backup's. Add --yes to go ahead.\n";
        return 2;
    }
    TrashOnlyDesktop desktop;
    RestoreRun run(backup::applicationFolder(DataFolders::standard()), parsed->folder, parsed->skipSame,
                   desktop);
    if (run.refusal().isEmpty() && !run.canBeChecked() && !parsed->unchecked) {
        io.err << "This backup has no list of its files (it was made by an older version), so it cannot be "
                  "checked for missing or damaged files. Add --unchecked to restore it anyway.\n";
        return 2;
    }
    return copyWithSummary(run, io);
}

int serviceLoadCommand(const QStringList& arguments, Io& io) {
    ServiceLoadInputs inputs;
    const std::pair<const char*, QString ServiceLoadInputs::*> valued[] = {
        {"--area", &ServiceLoadInputs::squareFootage},  {"--stoves", &ServiceLoadInputs::additionalStoves},
        {"--sauna", &ServiceLoadInputs::sauna},         {"--furnace", &ServiceLoadInputs::furnace},
        {"--baseboard", &ServiceLoadInputs::baseboard}, {"--air", &ServiceLoadInputs::air},
        {"--kiln", &ServiceLoadInputs::kiln},           {"--other", &ServiceLoadInputs::other},
    };
    const std::pair<const char*, bool ServiceLoadInputs::*> flags[] = {
        {"--stove", &ServiceLoadInputs::stove},
        {"--dryer", &ServiceLoadInputs::dryer},
        {"--water-heater", &ServiceLoadInputs::waterHeater},
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        bool known = false;
        for (const auto& [name, member] : flags) {
            if (word == QLatin1String(name)) {
                inputs.*member = true;
                known = true;
            }
        }
        for (const auto& [name, member] : valued) {
            if (word == QLatin1String(name) && i + 1 < arguments.size()) {
                inputs.*member = arguments[++i];
                known = true;
            }
        }
        if (!known) {
            io.err << "Usage: tavistra-cli service-load [--area N] [--stove] [--dryer] [--water-heater] "
                      "[--stoves N] [--sauna A] [--furnace A] [--baseboard A] [--air A] [--kiln A] [--other "
                      "A]\n";
            return 2;
        }
    }
    io.out << serviceLoadMessage(serviceLoadAmps(inputs)) << "\n";
    return 0;
}

} // namespace

void addToolCommands(std::map<QString, SubcommandEntry>& table) {
    table.emplace(
        QStringLiteral("backup"),
        SubcommandEntry{QStringLiteral("backup DIR [--skip-same]   copy all inspection data into DIR"),
                        backupCommand});
    table.emplace(
        QStringLiteral("restore"),
        SubcommandEntry{QStringLiteral("restore DIR [--skip-same] [--unchecked] --yes   bring the data of a "
                                       "backup back"),
                        restoreCommand});
    table.emplace(
        QStringLiteral("service-load"),
        SubcommandEntry{QStringLiteral("service-load [--area N] [--stove] [--dryer] [--water-heater] "
                                       "[--stoves N] [--sauna A] ...   the house's electrical load"),
                        serviceLoadCommand});
}

} // namespace tavistra::cli

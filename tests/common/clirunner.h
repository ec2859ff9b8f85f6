#pragma once

// Runs the built tavistra-cli as a user would, in a home of the test's own.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tavistra::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QString outText() const { return QString::fromUtf8(out); }
    QString errText() const { return QString::fromUtf8(err); }
};

// The folder of the built programs: TAVISTRA_BIN_DIR, else the test program's own folder.
QString binFolder();

class CliRunner {
public:
    // With an empty home the command sees the test's environment as it is; otherwise HOME is `home` and the
    // data and settings folders lie below it ("share", "config").
    explicit CliRunner(const QString& home = {});

    // Sets one more variable for every run (XDG_DATA_HOME of a fixture, a locale).
    void setVariable(const QString& name, const QString& value) { m_environment.insert(name, value); }

    // The environment every run gets, for a test that starts tavistra-cli itself.
    const QProcessEnvironment& environment() const { return m_environment; }

    // Runs tavistra-cli with the arguments, writes `input` to its standard input and waits for its end.
    CliRun run(const QStringList& arguments, const QByteArray& input = {}) const;

private:
    QProcessEnvironment m_environment;
};

} // namespace tavistra::test

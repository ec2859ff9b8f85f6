/*
 * Works out which program the desktop opens a file type with by asking the external xdg-mime tool
 * and then reading the desktop entry it names. openCommand runs the whole chain: extension to MIME
 * type, MIME type to entry name, entry name to file, file to Exec value, and that value to the
 * program alone. A step that finds nothing makes the final result an empty string.
 */
#include "support/desktopentry.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace tavistra {

namespace {

// Reads "Exec" from the [Desktop Entry] group; localized and other groups' keys are ignored.
QString rawExecValue(QTextStream& in) {
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // The whole key is compared, so a localized "Exec[de]" does not match; the first match
        // ends the reading.
        if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Exec"))
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// The escapes of desktop entry string values: \s \n \t \r \\.
QString unescapeEntryValue(const QString& value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        // A doubled backslash lands here and gives a single one.
        default:
            result += next;
            break;
        }
    }
    return result;
}

} // namespace

QString commandProgram(const QString& command) {
    if (!command.startsWith(u'"'))
        return command;
    const qsizetype closing = command.indexOf(u'"', 1);
    // For "/opt/my app/run" in quotes followed by %f, the closing quote is at 16 and the 15
    // characters between are returned; without a closing quote, all the rest is.
    return closing < 0 ? command.mid(1) : command.mid(1, closing - 1);
}

QString desktopEntryCommand(const QString& desktopFile) {
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    return unescapeEntryValue(rawExecValue(in));
}

QString defaultApplication(const QString& mimeType) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Blocks the caller for up to ten seconds; a tool that cannot be started also ends here.
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    const QString entry = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (entry.isEmpty() || QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry).isEmpty())
        return {};
    return entry;
}

QString openCommand(const QString& extension) {
    // Matching by extension looks at the name alone, so the made-up "file.rtf" need not exist.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension, QMimeDatabase::MatchExtension);
    // An unknown extension gives the default type (application/octet-stream), which would
    // otherwise bring up whatever handles arbitrary binary data.
    if (!type.isValid() || type.isDefault())
        return {};
    const QString entry = defaultApplication(type.name());
    if (entry.isEmpty())
        return {};
    return commandProgram(
        desktopEntryCommand(QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry)));
}

} // namespace tavistra

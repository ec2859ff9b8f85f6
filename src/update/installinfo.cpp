/*
 * Carries version details across an update, in a text file and in a registry record. One of two
 * builders makes the lines, writeInstallInfo() stores them, and readInstallInfo() later reads them
 * back and may hand them to recordVersion(). Both builders put the number first and the date
 * second, the order on which readInstallInfoFile() relies. restoreVersionRecord() is the
 * counterpart of recordVersion() and takes the recorded version over when the record fits the
 * installed one.
 */
#include "update/installinfo.h"

#include "support/error.h"
#include "support/registry.h"
#include "support/savefile.h"

#include <QFile>

namespace tavistra {

namespace {

const QString kInstallDate = QStringLiteral("InstallDate");
const QString kInstallVersion = QStringLiteral("InstallVersion");
const QString kCheckedDate = QStringLiteral("CheckedDate");
const QString kCheckedVersion = QStringLiteral("CheckedVersion");

// An empty folder stays empty, so that joining gives a relative path and not one at the root.
QString folderPath(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString installInfoPath(const QString& temporaryFolder, const QString& urlFile) {
    // The extension is what follows the last "." of the file name part.
    const qsizetype nameStart =
        std::max(urlFile.lastIndexOf(QLatin1Char('/')), urlFile.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = urlFile.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name doesn't count. With "/tmp", "files/update.txt" gives
    // "/tmp/files/update.vri", while "app.v2/info" has its dot at 3, before the name start at 7,
    // and gives "/tmp/app.v2/info.vri".
    const QString base = dot >= nameStart ? urlFile.left(dot) : urlFile;
    return folderPath(temporaryFolder) + base + QStringLiteral(".vri");
}

// Each file adds two lines, the downloaded copy and then its target, so two files make six lines
// in all. The pairs must stay in this order.
QStringList selfUpgradeInstallInfo(const TvrServer& server, const UpdateFolders& folders) {
    QStringList lines = {server.VersionNumber, server.VersionDate};
    for (const TServerFile& file : server.ServerFiles)
        lines << downloadedCopyPath(file, folders) << targetPath(file, folders);
    return lines;
}

// The same two leading lines, then a single path: the setup program in the temporary folder.
QStringList externalSetupInstallInfo(const TvrServer& server, const UpdateFolders& folders) {
    return {server.VersionNumber, server.VersionDate,
            folderPath(folders.temporary) +
                safeRelativePath(server.ExeFile, QStringLiteral("setup program"))};
}

void writeInstallInfo(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& line : lines)
        data += line.toUtf8() + "\r\n"; // paths in the file system's own encoding
    writeFileAtomically(path, data);
}

// A file that doesn't exist gives nullopt, the normal case of no pending update; one that exists
// but can't be read throws.
std::optional<InstallInfo> readInstallInfoFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    InstallInfo info;
    const QList<QByteArray> lines = data.split('\n');
    // The line break after the last line yields one more, empty piece, which matches nothing. An
    // empty file gives a single empty piece, so number and date stay empty and readInstallInfo()
    // returns false.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromUtf8(line);
        if (i == 0)
            info.number = text;
        else if (i == 1)
            info.date = text;
        else if (text == QLatin1String("Completed"))
            info.completed = true;
    }
    return info;
}

// "Tavistra - Report" gives "Tavistra"; a title without a dash is just trimmed.
QString programTitle(const QString& applicationTitle) {
    const qsizetype dash = applicationTitle.indexOf(QLatin1Char('-'));
    return (dash < 0 ? applicationTitle : applicationTitle.left(dash)).trimmed();
}

QString versionRecordKey(const QString& title, const QString& urlFile) {
    // Cuts at the first dot, whereas installInfoPath() cuts at the last: "update.v2.txt" gives
    // "update" here.
    const qsizetype dot = urlFile.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? QString() : urlFile.left(dot);
    return QStringLiteral("\\SOFTWARE\\") + title + QStringLiteral("\\Vantrel\\") + base +
           QStringLiteral("\\");
}

void recordVersion(InstalledVersion& installed, const QString& date, const QString& number,
                   const VersionRecordSettings& settings) {
    // Copies, so whatever the handler changes reaches the registry but not the installed version
    // set below.
    QString checkedDate = date;
    QString checkedVersion = number;
    if (settings.onSetRegistry)
        settings.onSetRegistry(checkedDate, checkedVersion);
    if (settings.useRegistry) {
        try {
            const auto key = openRegistryKey(settings.registryKey);
            // installed must still hold the old version here: the record pairs it with the new
            // one, and restoreVersionRecord() recognizes the program by the old pair.
            key->setValue(kInstallDate, installed.VersionDate);
            key->setValue(kInstallVersion, installed.VersionNumber);
            key->setValue(kCheckedDate, checkedDate);
            key->setValue(kCheckedVersion, checkedVersion);
            key->sync();
        } catch (const Error&) {
            // The version record is a convenience; the update itself goes on.
        }
    }
    installed.VersionNumber = number;
    installed.VersionDate = date;
}

void restoreVersionRecord(InstalledVersion& installed, const VersionRecordSettings& settings) {
    if (!settings.useRegistry)
        return;
    try {
        const auto key = openRegistryKey(settings.registryKey);
        if (!key->contains(kInstallDate) || !key->contains(kInstallVersion))
            return;
        // A record made for another version is ignored. With 2.0 recorded as installed and 2.1 as
        // checked, a program that reports 2.0 takes over 2.1, while one that reports anything else
        // keeps its own version.
        if (key->value(kInstallDate).toString() != installed.VersionDate ||
            key->value(kInstallVersion).toString() != installed.VersionNumber)
            return;
        installed.VersionDate = key->value(kCheckedDate, installed.VersionDate).toString();
        installed.VersionNumber = key->value(kCheckedVersion, installed.VersionNumber).toString();
    } catch (const Error&) {
        // As when recording: a missing or unreadable record changes nothing.
    }
}

// True means that the file held a number and a date, not that they were recorded: an uncompleted
// update with promptCancel set also returns true. onCheckCompleted is called even without a file,
// onCompleted once a file has been read, even if its first lines are empty.
bool readInstallInfo(const QString& path, bool promptCancel, InstalledVersion& installed,
                     const VersionRecordSettings& settings, const InstallInfoEvents& events) {
    if (events.onCheckCompleted)
        events.onCheckCompleted();
    const std::optional<InstallInfo> info = readInstallInfoFile(path);
    if (!info)
        return false;
    if (events.onCompleted)
        events.onCompleted();
    if (info->number.isEmpty() || info->date.isEmpty())
        return false;
    if (info->completed || !promptCancel)
        recordVersion(installed, info->date, info->number, settings);
    return true;
}

} // namespace tavistra

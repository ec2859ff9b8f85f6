/*
 * Carries an update from the signed description to a running updater. run() has fetchDescription()
 * verify and read the description in a new work folder, compares versions and passes control to
 * install(), which asks, downloads, checks the files and then starts the updater or turns to the
 * package installer; a redirect opens a URL instead of downloading. Steps report trouble by
 * throwing UpdateFailure or UpdateCancelled, and run() turns these into an outcome after cleaning
 * up. m_workFolder, m_infoFile and m_handedOver record what this check still owns and must delete.
 * Checking has to stay ahead of use: the signature before parsing, the digests before any
 * handover.
 */
#include "update/updatecheck.h"

#include "store/componentstream.h"
#include "store/datafolders.h"
#include "support/desktop.h"
#include "support/error.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "update/installinfo.h"
#include "update/updateverify.h"
#include "update/versioncompare.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace tavistra {

QString standardUpdateLogPath() {
    return QDir(DataFolders::standard().data()).filePath(QStringLiteral("vr.log"));
}

namespace {

const QString kNoLocation = QStringLiteral("No update location is set. Set one in Preferences.");
// Starts with a space because it is appended to a finished sentence.
const QString kNothingInstalled = QStringLiteral(" Nothing was installed.");

// A description and its signature are a few kilobytes; more is no description of ours.
constexpr qint64 kDescriptionSizeLimit = 512 * 1024;

// The person cancelled a download.
struct UpdateCancelled {};

QString now() {
    const QLocale locale;
    const QDateTime moment = QDateTime::currentDateTime();
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QLocale::LongFormat);
}

// An unreadable file becomes an UpdateFailure, so it takes the same way out through run() as a
// failed download.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateFailure{QStringLiteral("Could not read %1: %2").arg(path, file.errorString())};
    return file.readAll();
}

// The nearest folder that exists on the way to `path`.
QString existingAncestor(const QString& path) {
    // Climbs one folder at a time and stops at the root at the latest. With only /opt/app present,
    // /opt/app/plugins/new gives /opt/app; a path that exists is returned itself.
    QFileInfo info(path);
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

bool isMinutesSeconds(double milliseconds, qint64& minutes, qint64& seconds) {
    const double total = milliseconds / 60000.0;
    minutes = static_cast<qint64>(total);
    seconds = static_cast<qint64>((total - static_cast<double>(minutes)) * 60.0);
    return true;
}

} // namespace

// Reports a download's progress in the window and turns its Cancel button into a stop request.
class UpdateCheck::Progress : public TransferObserver {
public:
    // number and count feed the "file x of y" heading. A count of 0 makes the observer quiet: it
    // reports nothing and never asks to stop. The clock starts here, so an instance should be made
    // just before its download.
    Progress(UpdateCheck& check, int number, int count) : m_check(check), m_number(number), m_count(count) {
        m_clock.start();
    }
    void progress(qint64 received, qint64 total) override {
        // Runs even for a quiet observer, so the program keeps handling events while download()
        // has control. A click on Cancel has to be handled here before stopRequested() can see it.
        m_check.m_pacer.processEvents();
        if (!showing())
            return;
        // The added millisecond keeps the elapsed time above zero, so the rate below is never a
        // division by zero.
        const double elapsed = static_cast<double>(m_clock.elapsed() + 1);
        // Assumes the average rate so far goes on. With 1 MB of 4 MB received after 10000 ms, the
        // remaining 3 MB take 30000 ms, shown as 0 minutes 30 seconds. Before the first byte there
        // is no rate, and the estimate is 0.
        const double remaining =
            received > 0 ? static_cast<double>(total - received) / (received / elapsed) : 0;
        qint64 elapsedMinutes = 0, elapsedSeconds = 0, remainingMinutes = 0, remainingSeconds = 0;
        isMinutesSeconds(elapsed, elapsedMinutes, elapsedSeconds);
        // More bytes received than total announced would make the estimate negative; it is shown
        // as zero instead.
        isMinutesSeconds(std::max(remaining, 0.0), remainingMinutes, remainingSeconds);
        const TzvVantrel& settings = m_check.m_settings;
        m_check.m_view->showProgress(
            received, total, settings.msg(msgDownloading, {m_number, m_count}),
            settings.msg(msgProgress, {elapsedMinutes, elapsedSeconds, remainingMinutes, remainingSeconds,
                                       received / 1024.0, total / 1024.0}));
    }
    bool stopRequested() override {
        // Taking the request also clears it. If the person then answers No to the confirmation,
        // the download goes on and only another press asks again.
        if (!showing() || !m_check.m_view->takeCancelRequest())
            return false;
        const TzvVantrel& settings = m_check.m_settings;
        if (!settings.WarnOnCancel)
            return true;
        return m_check.m_prompter.ask(settings.msg(msgCaption), settings.msg(msgConfirmCancel)) ==
               PromptAnswer::Yes;
    }

private:
    // The description comes before the window shows (file number 0).
    bool showing() const { return m_check.m_view && m_count > 0; }

    UpdateCheck& m_check;
    int m_number;
    int m_count;
    QElapsedTimer m_clock;
};

UpdateCheck::UpdateCheck(const TzvVantrel& settings, const UpdateEnvironment& environment, Prompter& prompter,
                         Desktop& desktop, Pacer& pacer, UpdateView* view)
    : m_settings(settings), m_environment(environment), m_prompter(prompter), m_desktop(desktop),
      m_pacer(pacer), m_view(view), m_log(environment.logFile, settings.LogFile) {
    // Both passwords are registered before this class writes its first line to the log.
    m_log.addSecret(settings.Password);
    m_log.addSecret(settings.ProxyPassword);
}

// Whatever way a check ends, its downloads go, unless the updater or the package installer has them.
UpdateCheck::~UpdateCheck() {
    // The test for an empty name matters: QDir takes an empty path as the current directory, and
    // removeRecursively() would then delete that.
    if (!m_handedOver && !m_workFolder.isEmpty())
        QDir(m_workFolder).removeRecursively();
}

// Holds what all downloads of a check share. Callers add the login and the size limit themselves,
// since the description uses the login from the settings and the files use the one named in the
// description.
TransferOptions UpdateCheck::connectionOptions() const {
    TransferOptions options;
    options.caFile = m_environment.caFile;
    options.deadlineSeconds = m_environment.transferDeadlineSeconds;
    applyConnection(m_settings, options);
    return options;
}

QUrl UpdateCheck::descriptionUrl() const {
    QString location = m_environment.location.trimmed();
    // Without the final slash, resolved() would replace the last folder instead of adding to it:
    // "/updates" with "app.dat" gives "/app.dat", while "/updates/" gives "/updates/app.dat".
    if (!location.endsWith(QLatin1Char('/')))
        location += QLatin1Char('/');
    const QUrl folder = QUrl::fromUserInput(location);
    return folder.resolved(QUrl(m_settings.URLFile.trimmed()));
}

// Works without run(), so it tests the location itself. On success m_description holds verified
// data; on failure it throws and leaves the work folder to cleanUp() or the destructor. A second
// call reuses an existing work folder.
void UpdateCheck::fetchDescription() {
    if (m_environment.location.trimmed().isEmpty())
        throw UpdateFailure{kNoLocation};
    if (m_workFolder.isEmpty()) {
        // A folder of our own: nobody else can put files where the downloads go.
        QTemporaryDir work(m_environment.folders.temporary + QStringLiteral("tavistra-update-XXXXXX"));
        if (!work.isValid())
            throw UpdateFailure{QStringLiteral("Cannot create a folder for the update in ") +
                                m_environment.folders.temporary};
        // The QTemporaryDir object ends with this block and would take the folder with it. From
        // here on m_workFolder owns the folder, and its final slash lets file names be appended
        // directly.
        work.setAutoRemove(false);
        m_workFolder = work.path() + QLatin1Char('/');
    }
    m_log.line(QStringLiteral("Update check started at: ") + now());
    m_log.line(QStringLiteral("Thread priority set to 1"));
    m_log.line(QStringLiteral("Check for update at: ") + now());

    TransferOptions options = connectionOptions();
    options.userName = m_settings.UserName;
    options.password = m_settings.Password;
    // The same options serve the signature below, so this limit holds for both downloads.
    options.sizeLimit = kDescriptionSizeLimit;
    const QUrl url = descriptionUrl();
    // fileName() drops any folders in URLFile, so the copy lands directly in the work folder.
    const QString local = m_workFolder + QFileInfo(m_settings.URLFile.trimmed()).fileName();
    Progress quiet(*this, 0, 0);
    const TransferResult result = download(url, local, options, quiet, m_log);
    if (!result.ok()) {
        m_log.line(
            QStringLiteral("Update file not found: %1. Error downloading file.").arg(m_settings.URLFile));
        throw UpdateFailure{transferMessage(result, url.fileName())};
    }
    // The signature is looked for in the same folder as the description, under the name
    // signatureFileName() derives.
    const QUrl signatureUrl = url.resolved(QUrl(signatureFileName(url.fileName())));
    const TransferResult signature = download(signatureUrl, signatureFileName(local), options, quiet, m_log);
    // A missing signature gets its own message, because the general "not found" text would not
    // tell that the description itself had arrived.
    if (signature.error == TransferError::NotFound)
        throw UpdateFailure{QStringLiteral("Signature check failed: the update description is not signed.") +
                            kNothingInstalled};
    if (!signature.ok())
        throw UpdateFailure{transferMessage(signature, signatureUrl.fileName())};
    // The bytes are read once, and the same buffer is verified and then parsed. Reading the file
    // again for parsing would allow the parsed content to differ from the verified content.
    const QByteArray data = readFile(local);
    if (!DescriptionSignature(m_environment.publicKey).verify(data, readFile(signatureFileName(local))))
        throw UpdateFailure{
            QStringLiteral("Signature check failed: the signature of the update description is "
                           "not valid.") +
            kNothingInstalled};
    // Starts from an empty description, so a repeated fetch keeps no values from the one before.
    m_description = TvrServer();
    try {
        m_description.read(data, local);
    } catch (const StreamReadError& error) {
        // Turned into an UpdateFailure so that callers of fetchDescription() have one type to
        // catch for a description that cannot be parsed.
        throw UpdateFailure{QStringLiteral("The update description cannot be read. ") + error.message()};
    }
    m_log.line(QStringLiteral("Update file downloaded successfully: %1").arg(m_settings.URLFile));
    // The content now lives in m_description; removing both copies leaves the work folder to the
    // update files.
    QFile::remove(local);
    QFile::remove(signatureFileName(local));
}

// Must choose by the same setting as offeredVersion(), or offersNewerVersion() would compare a
// number with a date.
QString UpdateCheck::installedVersion() const {
    return m_settings.VersionControl == TvrVersionControl::byVersion ? m_settings.VersionNumber
                                                                     : m_settings.versionDate();
}

QString UpdateCheck::offeredVersion() const {
    return m_settings.VersionControl == TvrVersionControl::byVersion ? m_description.VersionNumber
                                                                     : m_description.VersionDate;
}

bool UpdateCheck::offersNewerVersion() const {
    // Strictly greater: an equal or older version counts as up to date.
    return compareVersions(offeredVersion(), installedVersion()) > 0;
}

UpdateOutcome UpdateCheck::run() {
    const QString caption = m_settings.msg(msgCaption);
    // Tested ahead of fetchDescription() so that a missing location gives NoLocation rather than
    // Failed.
    if (m_environment.location.trimmed().isEmpty()) {
        if (!m_scheduled)
            m_prompter.info(caption, kNoLocation);
        return UpdateOutcome::NoLocation;
    }
    QString failure;
    try {
        fetchDescription();
        if (!offersNewerVersion()) {
            // Cleaning up comes before the message, so the work folder is already gone while the
            // message waits for an answer.
            cleanUp();
            if (m_settings.shows(mNoUpdateAvailable) && !m_scheduled)
                m_prompter.info(caption, m_settings.msg(msgNotFound));
            return UpdateOutcome::UpToDate;
        }
        return install();
    } catch (const UpdateCancelled&) {
        // A cancelled download is the person's own choice, so it is logged but no error is shown.
        m_log.line(QStringLiteral("Update cancelled by user."));
        cleanUp();
        return UpdateOutcome::Cancelled;
    } catch (const UpdateFailure& failed) {
        failure = failed.message;
    } catch (const Error& error) {
        failure = error.message();
    }
    // Both kinds of failure meet here. The log gets the message even for a scheduled check, which
    // shows no error; the update window is hidden before the error appears.
    m_log.line(failure);
    cleanUp();
    if (!m_scheduled)
        m_prompter.error(caption, failure);
    return UpdateOutcome::Failed;
}

bool UpdateCheck::askToUpdate() {
    m_log.line(QStringLiteral("New version found."));
    // Only normal mode with the question switched on asks; otherwise the newer version counts as
    // accepted.
    if (m_settings.RunMode != TvrRunMode::rmNormal || !m_settings.shows(mAskUpgrade))
        return true;
    const QString question = m_settings.msg(msgNewer) + QLatin1Char('\n') + m_description.UpgradeMsg +
                             QLatin1Char('\n') + m_settings.msg(msgAskUpdate);
    return m_prompter.ask(m_settings.msg(msgCaption), question, PromptButtons::YesNo,
                          PromptIcon::Information) == PromptAnswer::Yes;
}

// Runs only after the description is verified and found newer. Paths that end without a handover
// call cleanUp() themselves; exceptions leave that to run().
UpdateOutcome UpdateCheck::install() {
    if (!askToUpdate()) {
        m_log.line(QStringLiteral("Update %1 cancelled by user.").arg(m_settings.URLFile));
        cleanUp();
        return UpdateOutcome::Declined;
    }
    // A redirect downloads no update files, so it must branch off before downloadFiles().
    if (m_description.UpgradeMethod == TvrUpgradeMethod::umRedirectToURL) {
        m_log.line(
            QStringLiteral("Redirecting to URL: %1.").arg(m_description.Protocol + m_description.FilePath));
        const bool opened = m_desktop.openUrl(QUrl::fromUserInput(m_description.FilePath));
        m_log.line(opened ? QStringLiteral("Redirection to URL successful.")
                          : QStringLiteral("Redirection to URL failed."));
        cleanUp();
        return UpdateOutcome::Redirected;
    }
    downloadFiles();
    // Every listed file has to pass before the first of them is handed on. Moving this below the
    // next test would let handToInstaller() open an unchecked package.
    checkFiles();
    m_log.line(QStringLiteral("Download of installation files completed successfully"));
    if (!programFolderWritable())
        return handToInstaller();
    // The last point at which the person can back out: the files are downloaded, but no backup,
    // information file or updater exists yet. Without CloseEXE the program keeps running, so there
    // is no restart to ask about.
    if (m_settings.CloseEXE && m_settings.WarnOnRestart &&
        m_prompter.ask(m_settings.msg(msgCaption), m_settings.msg(msgRestart), PromptButtons::OkCancel,
                       PromptIcon::Information) != PromptAnswer::Ok) {
        m_log.line(QStringLiteral("Restart of application cancelled by user. Update cancelled."));
        cleanUp();
        return UpdateOutcome::Declined;
    }
    return launchUpdater();
}

// Downloads one file after another in the order of the description. An exception from
// downloadFile() ends the loop and skips the hiding of the window at the end, which cleanUp() then
// does.
void UpdateCheck::downloadFiles() {
    if (m_view && m_settings.RunMode != TvrRunMode::rmHide)
        m_view->showWindow(true);
    m_pacer.processEvents();
    TransferOptions options = connectionOptions();
    options.userName = m_description.UserID;
    options.password = unscramble(m_description.Password);
    // The password is registered both as it stands in the description and unscrambled, before the
    // first file is logged.
    m_log.addSecret(m_description.Password);
    m_log.addSecret(options.password);
    int number = 0;
    for (const TServerFile& file : m_description.ServerFiles) {
        options.knownSize = file.FileSize;
        options.sizeLimit = file.FileSize; // the signed size; a file of unknown size has the deadline only
        downloadFile(++number, file, options);
    }
    if (m_view)
        m_view->showWindow(false);
}

// Fetches one file into the work folder or throws. FilePath and the name are joined as they are,
// so FilePath has to end with its separator.
void UpdateCheck::downloadFile(int number, const TServerFile& file, const TransferOptions& options) {
    const QString name = file.FileName.trimmed();
    const bool fromFolder = m_description.Protocol == QLatin1String("file://");
    // fromLocalFile() takes a plain path, so a '#' or '%' in a file name stays part of the name
    // instead of being read as URL syntax.
    QUrl source = fromFolder ? QUrl::fromLocalFile(m_description.FilePath + name)
                             : QUrl(m_description.Protocol + m_description.FilePath + name);
    // port() is -1 when the URL names none. With Port 8080, a source without a port gets 8080,
    // while one that already says 9000 keeps it.
    if (!fromFolder && source.port() < 0 && m_description.Port > 0)
        source.setPort(m_description.Port);
    // The same call with the same folders as in checkFiles(); the two must stay alike, or the
    // check would look for the file elsewhere.
    const QString local = downloadedCopyPath(file, {m_environment.folders.program, m_workFolder});
    m_log.line(QStringLiteral("Downloading: %1 to %2").arg(source.toString(), local));
    if (m_view) {
        m_view->showFile(m_settings.msg(msgRetrieving), m_settings.msg(msgFile, {name}),
                         m_settings.HideFileLocation ? QString()
                                                     : m_settings.msg(msgSource, {source.toString()}));
    }
    m_pacer.processEvents();
    Progress progress(*this, number, static_cast<int>(m_description.ServerFiles.size()));
    const TransferResult result = download(source, local, options, progress, m_log);
    if (result.ok())
        return;
    m_log.line(QStringLiteral("Update did not complete. Stopped at file:\n") + local);
    // Has its own exception type so that run() can report Cancelled and skip the error message.
    if (result.error == TransferError::Cancelled)
        throw UpdateCancelled{};
    throw UpdateFailure{transferMessage(result, name)};
}

// Compares each copy in the work folder with the name, size and digests from the signed
// description. The first problem ends the check, and with it the update.
void UpdateCheck::checkFiles() const {
    const auto digests = digestsOf(m_description.SecurityCode);
    for (const TServerFile& file : m_description.ServerFiles) {
        const QString local = downloadedCopyPath(file, {m_environment.folders.program, m_workFolder});
        const QString problem = checkDownloadedFile(local, file.FileName, file.FileSize, digests);
        if (!problem.isEmpty())
            throw UpdateFailure{problem + kNothingInstalled};
    }
}

// Decides between the updater and the package installer. A setup program needs just the program
// folder; a self upgrade may write to other folders, so it tests the target of each file.
bool UpdateCheck::programFolderWritable() const {
    if (m_description.UpgradeMethod != TvrUpgradeMethod::umSelfUpgrade)
        return QFileInfo(m_environment.folders.program).isWritable();
    for (const TServerFile& file : m_description.ServerFiles) {
        const QString target = targetPath(file, m_environment.folders);
        const QFileInfo existing(target);
        // An existing file has to be writable itself, and so does its folder, tested next.
        if (existing.exists() && !existing.isWritable())
            return false;
        // The target folder may not exist yet, so the nearest existing one above it is tested, as
        // that is where the missing folders would be created.
        if (!QFileInfo(existingAncestor(QFileInfo(target).absolutePath())).isWritable())
            return false;
    }
    return true;
}

UpdateOutcome UpdateCheck::handToInstaller() {
    const QString caption = m_settings.msg(msgCaption);
    const QString why =
        QStringLiteral("This copy of Tavistra is installed for all users of this computer, so it "
                       "cannot replace its own files.");
    // An empty ExeFile means the description names no package. A name that is given goes through
    // safeRelativePath() before it is joined to the work folder.
    const QString package =
        m_description.ExeFile.isEmpty()
            ? QString()
            : m_workFolder + safeRelativePath(m_description.ExeFile, QStringLiteral("setup program"));
    if (!package.isEmpty() && QFile::exists(package)) {
        // Set before the package is opened: the installer may still be reading it when this object
        // is destroyed, and the destructor would otherwise delete it.
        m_handedOver = true;
        m_log.line(QStringLiteral("Handing the package to the package installer: ") + package);
        m_prompter.info(caption,
                        why + QStringLiteral(" The downloaded package now opens in your package installer."));
        m_desktop.openFile(package);
    } else {
        // With no package to open, the downloads have no further use and the person is pointed to
        // the package manager instead.
        cleanUp();
        m_prompter.info(caption, why + QStringLiteral(" Install version %1 with your package manager.")
                                           .arg(m_description.VersionNumber));
    }
    return UpdateOutcome::HandedToInstaller;
}

// Copies the installed version of one file to "backup/" in the program folder and keeps its
// subfolder: SubDir "lang" with "de.dat" becomes "backup/lang/de.dat". A file that is new in this
// update has nothing to back up.
void UpdateCheck::backUp(const TServerFile& file) const {
    const QString target = targetPath(file, m_environment.folders);
    if (!QFile::exists(target))
        return;
    const QString subDir =
        file.SubDir.isEmpty() ? QString() : safeRelativePath(file.SubDir, QStringLiteral("folder")) + '/';
    const QString backup = m_environment.folders.program + QStringLiteral("backup/") + subDir +
                           safeRelativePath(file.FileName.trimmed(), QStringLiteral("file name"));
    // QFile::copy() creates no folders, so they must exist first.
    QDir().mkpath(QFileInfo(backup).absolutePath());
    m_log.line(QStringLiteral("Backing up file: ") + target);
    // QFile::copy() refuses to overwrite, so the backup of an earlier update has to go first. Just
    // the latest one is kept.
    QFile::remove(backup);
    if (!QFile::copy(target, backup))
        throw UpdateFailure{QStringLiteral("Could not back up %1 to %2.").arg(target, backup)};
}

// Prepares everything the updater needs and starts it last. Each failure on the way throws while
// m_handedOver is still false, so the work folder is deleted and the update does not start.
UpdateOutcome UpdateCheck::launchUpdater() {
    const UpdateFolders staged{m_environment.folders.program, m_workFolder};
    const bool selfUpgrade = m_description.UpgradeMethod == TvrUpgradeMethod::umSelfUpgrade;
    const QString info = installInfoPath(m_environment.folders.temporary, m_settings.URLFile);
    m_log.line(QStringLiteral("Creating installation information file: ") + info);
    const QStringList lines = selfUpgrade ? selfUpgradeInstallInfo(m_description, staged)
                                          : externalSetupInstallInfo(m_description, staged);
    // Backups are made before the updater starts, while the old files are still in place. A backup
    // that fails stops the update.
    if (selfUpgrade && m_settings.CreateBackup) {
        for (const TServerFile& file : m_description.ServerFiles)
            backUp(file);
    }
    if (!selfUpgrade) {
        // For an external setup, the third line of the information file holds the path of the
        // setup program. value() gives an empty string if the line is absent, which then fails the
        // existence test.
        const QString setup = lines.value(2);
        if (!QFile::exists(setup))
            throw UpdateFailure{m_settings.msg(msgFileLost, {setup})};
        // A download carries no permissions; the setup program passed the digest check, so it may run.
        if (!QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            throw UpdateFailure{QStringLiteral("The setup program %1 cannot be made executable.").arg(setup)};
        m_log.line(QStringLiteral("External setup file downloaded successfully."));
    }
    writeInstallInfo(info, lines);
    // Noted only once the file is written. If a later step fails, cleanUp() removes it; after a
    // successful start it stays for the updater to read.
    m_infoFile = info;
    m_log.line(QStringLiteral("Installation information file created successfully."));
    m_log.line(selfUpgrade ? QStringLiteral("Launching updater.")
                           : QStringLiteral("Launching setup file / updater."));
    if (m_settings.CloseEXE)
        m_log.line(QStringLiteral("Closing application."));

    // The updater runs from the download folder, so it can replace every file of the program.
    const QString updater = m_workFolder + QStringLiteral("tavistra-updater");
    // QFile::copy() does not overwrite, so a file already under this name would make the copy
    // fail.
    QFile::remove(updater);
    if (!QFile::copy(m_environment.updaterProgram, updater) ||
        !QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw UpdateFailure{QStringLiteral("The updater could not be written to ") + updater};
    // The updater receives these by position, so their order is fixed: program, information file,
    // external setup or not, start the program again or not, process id, then three free texts.
    // The process id is "0" unless CloseEXE is set. The leading "+" keeps the texts from being
    // empty: empty LaunchParams arrive as "+".
    const QStringList arguments = {m_environment.programFile,
                                   info,
                                   selfUpgrade ? QStringLiteral("0") : QStringLiteral("1"),
                                   m_settings.LaunchApp ? QStringLiteral("1") : QStringLiteral("0"),
                                   m_settings.CloseEXE ? QString::number(m_environment.programProcessId)
                                                       : QStringLiteral("0"),
                                   QStringLiteral("+") + m_settings.LaunchParams,
                                   QStringLiteral("+") + m_description.ExtractParams,
                                   QStringLiteral("+") + (m_log.enabled() ? m_log.path() : QString())};
    if (!m_desktop.startDetached(updater, arguments))
        throw UpdateFailure{QStringLiteral("The updater could not be started: ") + updater};
    // Set only after a successful start. From now on the destructor leaves the work folder alone,
    // because the updater runs from it and needs the downloads there.
    m_handedOver = true;
    return UpdateOutcome::Installing;
}

// Picks the text shown and logged for a failed transfer. Cancelled has no case because
// downloadFile() throws UpdateCancelled before it would ask for a message.
QString UpdateCheck::transferMessage(const TransferResult& result, const QString& fileName) const {
    switch (result.error) {
    case TransferError::HostUnreachable:
        return m_settings.msg(msgHostUnreachable) + QLatin1Char('\n') + result.detail;
    case TransferError::NotFound:
        return m_settings.msg(msg404) + fileName;
    case TransferError::ConnectionLost:
        return m_settings.msg(msgConnectionLost) + QLatin1Char(' ') + fileName;
    case TransferError::LoginDenied:
        return QStringLiteral("The update server refused the user name or password (%1).").arg(fileName);
    case TransferError::Certificate:
        return QStringLiteral("The update server's certificate could not be verified: ") + result.detail;
    case TransferError::TooLarge:
        return QStringLiteral("The update could not be downloaded (%1): %2").arg(fileName, result.detail) +
               kNothingInstalled;
    case TransferError::Redirected:
        return QStringLiteral("The update server redirected the request for %1 elsewhere, which is not "
                              "followed. %2")
                   .arg(fileName, result.detail) +
               kNothingInstalled;
    case TransferError::NotRegularFile:
        return QStringLiteral("The update location names %1, which is not a regular file.")
                   .arg(result.detail) +
               kNothingInstalled;
    // Covers the errors without a text of their own; the detail from the transfer then has to
    // explain the cause.
    default:
        return QStringLiteral("The update could not be downloaded (%1): %2").arg(fileName, result.detail);
    }
}

// Hides the window and deletes what this check still owns. It may run again without effect on
// files, since both paths are cleared. It must not run after a handover, as it does not look at
// m_handedOver.
void UpdateCheck::cleanUp() {
    if (m_view)
        m_view->showWindow(false);
    if (!m_workFolder.isEmpty()) {
        // The names come from the description and not from the disk, so files that never arrived
        // are logged as well.
        for (const TServerFile& file : m_description.ServerFiles) {
            m_log.line(QStringLiteral("Deleting: %1").arg(m_workFolder + file.FileName.trimmed()));
        }
        QDir(m_workFolder).removeRecursively();
        // An empty name tells the destructor that nothing is left to delete, and makes the next
        // fetchDescription() create a new folder.
        m_workFolder.clear();
    }
    if (!m_infoFile.isEmpty())
        QFile::remove(m_infoFile);
    m_infoFile.clear();
}

} // namespace tavistra

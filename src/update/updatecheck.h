#pragma once

// One update check from start to end: fetch and verify the update description, compare versions, ask,
// download and verify every file, write the installation information file, start the updater.
// Nothing is installed that did not pass the signature, size and digest checks.

#include "update/transfer.h"
#include "update/updatedescription.h"
#include "update/updatelog.h"
#include "update/updatesettings.h"

#include <QByteArray>
#include <QString>

namespace tavistra {

class Desktop;
class Pacer;
class Prompter;

// What the update window shows while files come in.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void showWindow(bool visible) = 0;
    virtual void showFile(const QString& heading, const QString& fileLine, const QString& pathLine) = 0;
    virtual void showProgress(qint64 received, qint64 total, const QString& heading,
                              const QString& status) = 0;
    // True once after the person pressed Cancel.
    virtual bool takeCancelRequest() = 0;
};

// "vr.log" in the user's data folder.
QString standardUpdateLogPath();

struct UpdateEnvironment {
    QString location;       // the folder (URL) that holds the description; empty: none set
    UpdateFolders folders;  // the program folder and the temporary folder
    QByteArray publicKey;   // PEM; the key descriptions must be signed with
    QString caFile;         // certificates trusted besides the system's (empty: none)
    QString updaterProgram; // the updater to copy into the temporary folder and start
    QString programFile;    // the program the updater restarts
    qint64 programProcessId = 0;
    QString logFile = standardUpdateLogPath(); // the update log
    int transferDeadlineSeconds = 1800; // each download, from its start to its end
};

enum class UpdateOutcome {
    NoLocation,
    UpToDate,
    Declined,
    Failed,
    Cancelled,
    Redirected,
    HandedToInstaller, // the program folder is not ours to write: the package went to the desktop
    Installing,        // the updater runs; the program should quit now when CloseEXE is set
};

// A failed check, with the message that names what failed.
struct UpdateFailure {
    QString message;
};

class UpdateCheck {
public:
    UpdateCheck(const TzvVantrel& settings, const UpdateEnvironment& environment, Prompter& prompter,
                Desktop& desktop, Pacer& pacer, UpdateView* view = nullptr);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // Fetches the description and its signature and checks it. Throws UpdateFailure.
    void fetchDescription();
    const TvrServer& description() const { return m_description; }
    bool offersNewerVersion() const;
    QString installedVersion() const;
    QString offeredVersion() const;

    // The whole check as the person starts it; every failure is shown.
    UpdateOutcome run();
    // A check the schedule started speaks only when it finds a newer version: that nothing was found,
    // that no location is set and why it failed go to the update log only.
    void setScheduled(bool scheduled) { m_scheduled = scheduled; }

    const UpdateLog& log() const { return m_log; }
    // The folder the files of this check are downloaded into.
    const QString& workFolder() const { return m_workFolder; }

private:
    class Progress;

    QUrl descriptionUrl() const;
    TransferOptions connectionOptions() const;
    UpdateOutcome install();
    bool askToUpdate();
    void downloadFiles();
    void downloadFile(int number, const TServerFile& file, const TransferOptions& options);
    void checkFiles() const;
    bool programFolderWritable() const;
    UpdateOutcome handToInstaller();
    UpdateOutcome launchUpdater();
    void backUp(const TServerFile& file) const;
    QString transferMessage(const TransferResult& result, const QString& fileName) const;
    void cleanUp();

    const TzvVantrel& m_settings;
    UpdateEnvironment m_environment;
    Prompter& m_prompter;
    Desktop& m_desktop;
    Pacer& m_pacer;
    UpdateView* m_view;
    UpdateLog m_log;
    TvrServer m_description;
    QString m_workFolder;
    QString m_infoFile;        // written by this check, removed again when it fails
    bool m_handedOver = false; // the downloads went to the updater or the package installer
    bool m_scheduled = false;
};

} // namespace tavistra

#pragma once

// The update description: which version the update server offers, where its files are and how to
// install them. Published as a component stream; read into one TvrServer object.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavistra {

enum class TvrUpgradeMethod { umSelfUpgrade, umUseExternalSetup, umRedirectToURL };
enum class TvrMiscFilesUpgradeBehavior { mfuAlwaysDownload, mfuOnlyIfSizeDifferent };
enum class TvrTargetDir {
    tdApp,
    tdProgramFiles,
    tdWindows,
    tdSystem,
    tdCommonAppData,
    tdCommonDesktop,
    tdCommonProgramFiles,
    tdTempDir
};

// Member names as the stream writes them ("tdApp", ...).
QString enumName(TvrUpgradeMethod value);
QString enumName(TvrMiscFilesUpgradeBehavior value);
QString enumName(TvrTargetDir value);

// One file of an update.
struct TServerFile {
    QString FileName;    // may hold a relative sub-path with "/" or "\"
    qint32 FileSize = 0; // 0: unknown, asked from the server
    TvrTargetDir TargetDir = TvrTargetDir::tdApp;
    QString SubDir;

    bool operator==(const TServerFile&) const = default;
};
using TServerFiles = std::vector<TServerFile>;

class TvrServer {
public:
    QString Name;
    TServerFiles ServerFiles; // in installation order
    QString Protocol;         // "http://", ...; "file://" copies from a local or network folder
    QString FilePath;
    qint32 Port = 0;
    bool Login = false;
    QString UserID;
    QString Password; // scrambled, as published
    QString VersionDate;
    QString VersionNumber;
    QString UpgradeMsg;
    TvrUpgradeMethod UpgradeMethod = TvrUpgradeMethod::umSelfUpgrade;
    QString ExeFile;
    QString ExtractParams;
    quint32 ExitCode = 0;
    bool CloseVantrel = false;
    TvrMiscFilesUpgradeBehavior MiscFilesUpgrade = TvrMiscFilesUpgradeBehavior::mfuAlwaysDownload;
    QString SecurityCode;

    // Names the description object may not take: the update window's own controls.
    static const QStringList& reservedNames();

    // Applies the stream's properties to this object. Properties missing from the stream keep their
    // values; a ServerFiles list with at least one entry replaces the old list, an empty one leaves it.
    // Throws StreamReadError; what was applied before the fault stays.
    void read(QByteArrayView data, const QString& source);
    // Reads the description file when it exists. Any read error ends the reading silently (what was
    // applied stays); returns false then, or when the file is missing.
    bool loadFromFile(const QString& path);
    // A stream of every property (the program only reads descriptions; this serves tests and tools).
    QByteArray write() const;

    bool operator==(const TvrServer&) const = default;
};

// The folders that update files are installed into.
struct UpdateFolders {
    QString program;   // the folder of the running program file, with a trailing "/"
    QString temporary; // see temporaryFolder()

    // The folders of the running program.
    static UpdateFolders current();
};

// The system's temporary folder with a trailing "/"; when it does not exist, "Temp/" in the program
// folder, created when missing.
QString temporaryFolder(const QString& programFolder);

// The base folder of a target, with a trailing "/", or empty when this system has no such folder.
QString targetFolder(TvrTargetDir target, const UpdateFolders& folders);

// Where a downloaded file is kept: the temporary folder followed by FileName.
// Throws Error when FileName is not a safe relative path (absolute, "..", empty).
QString downloadedCopyPath(const TServerFile& file, const UpdateFolders& folders);
// Where a file is installed: base folder, SubDir with a trailing "/" (nothing when empty), FileName.
// Throws Error when the target has no folder here or a name is not a safe relative path.
QString targetPath(const TServerFile& file, const UpdateFolders& folders);

// A name from the description as a relative path with "/" separators; throws Error naming `what`
// when it is absolute or has a "." or ".." part.
QString safeRelativePath(const QString& name, const QString& what);

} // namespace tavistra

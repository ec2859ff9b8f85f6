#include "store/datafolders.h"

#include "support/error.h"
#include "support/nodesktop.h"
#include "support/swapjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavistra {

namespace {

// The folders are spelled out from the application-data folder even when the system could not name it:
// they then lie at the root, where creating them fails with a message instead of landing silently in
// the working folder.
QString belowAppData(const QString& appData, const QString& name) {
    return QDir::cleanPath(appData + QStringLiteral("/Orlenwick/Tavistra/") + name);
}

QString masterFolderMissing() {
    return QStringLiteral("Master template directory could not be found.");
}

// Copies the files of `source` matching `filters` into `target`, keeping every file already there.
// A copy that fails is skipped. Returns false when `source` does not exist.
bool copyMissingFiles(const QString& source, const QString& target, const QStringList& filters) {
    const QDir from(source);
    if (!from.exists())
        return false;
    const QDir to(target);
    for (const QString& name : from.entryList(filters, QDir::Files | QDir::Hidden)) {
        const QString destination = to.filePath(name);
        // A copy keeps the source's permissions; an installed program's files may be read-only,
        // and the user's copies must stay editable.
        if (!QFileInfo::exists(destination) && QFile::copy(from.filePath(name), destination))
            QFile::setPermissions(destination, QFile::permissions(destination) | QFile::WriteOwner);
    }
    return true;
}

} // namespace

QString programFolderFor(const QString& executableFolder) {
    const QDir dir(executableFolder);
    if (dir.exists(QStringLiteral("Templates")))
        return QDir::cleanPath(executableFolder);
    return QDir::cleanPath(dir.filePath(QStringLiteral("../share/tavistra")));
}

QString discStagingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        return {};
    return QDir(documents).filePath(QStringLiteral("Tavistra/Temp"));
}

DataFolders::DataFolders(const QString& appDataFolder, const QString& programFolder)
    : m_program(programFolder), m_data(belowAppData(appDataFolder, QStringLiteral("Data"))),
      m_documents(belowAppData(appDataFolder, QStringLiteral("Documents"))),
      m_reports(belowAppData(appDataFolder, QStringLiteral("Reports"))),
      m_templates(belowAppData(appDataFolder, QStringLiteral("Templates"))),
      m_images(belowAppData(appDataFolder, QStringLiteral("Images"))) {}

QString restoreJournalFile(const QString& applicationFolder) {
    const QFileInfo folder(QDir::cleanPath(applicationFolder));
    return folder.path() + QStringLiteral("/.") + folder.fileName() + QStringLiteral(".journal");
}

DataFolders DataFolders::standard() {
    const DataFolders folders(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                              programFolderFor(QCoreApplication::applicationDirPath()));
    folders.finishInterruptedRestore();
    return folders;
}

QString DataFolders::application() const {
    return QFileInfo(m_data).path();
}

void DataFolders::finishInterruptedRestore() const {
    TrashOnlyDesktop trash;
    try {
        SwapJournal::resume(restoreJournalFile(application()), trash);
    } catch (const Error& error) {
        qWarning("%s", qUtf8Printable(error.message()));
    }
}

QStringList DataFolders::all() const {
    return {m_data, m_documents, m_reports, m_templates, m_images};
}

QString DataFolders::reportsFile() const {
    return QDir(m_data).filePath(QStringLiteral("reports.dat"));
}

QString DataFolders::configFile() const {
    return QDir(m_data).filePath(QStringLiteral("config.dat"));
}

QString DataFolders::contactsFile() const {
    return QDir(m_data).filePath(QStringLiteral("contacts.dat"));
}

QString DataFolders::reportFolder(const QString& reportNo) const {
    return QDir(m_reports).filePath(reportNo);
}

void DataFolders::prepare() const {
    create();
    fillFromProgramFolder();
}

void DataFolders::create() const {
    for (const QString& folder : all()) {
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Could not create directory: ") + folder);
    }
}

void DataFolders::fillFromProgramFolder() const {
    // Each part is filled when it is there: the user's folders may hold what a missing part would give.
    const QDir program(m_program);
    const bool templates = copyMissingFiles(program.filePath(QStringLiteral("Templates")), m_templates,
                                            {QStringLiteral("*.xml")});
    const bool images = copyMissingFiles(program.filePath(QStringLiteral("Images")), m_images, {});
    if (!templates || !images)
        throw Error(masterFolderMissing());
}

} // namespace tavistra

#include "update/updatedescription.h"

#include "store/componentstream.h"
#include "support/error.h"
#include "support/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace tavistra {

namespace {

constexpr std::array<QLatin1String, 3> kUpgradeMethods = {
    QLatin1String("umSelfUpgrade"), QLatin1String("umUseExternalSetup"), QLatin1String("umRedirectToURL")};
constexpr std::array<QLatin1String, 2> kMiscFilesUpgrade = {QLatin1String("mfuAlwaysDownload"),
                                                            QLatin1String("mfuOnlyIfSizeDifferent")};
constexpr std::array<QLatin1String, 8> kTargetDirs = {QLatin1String("tdApp"),
                                                      QLatin1String("tdProgramFiles"),
                                                      QLatin1String("tdWindows"),
                                                      QLatin1String("tdSystem"),
                                                      QLatin1String("tdCommonAppData"),
                                                      QLatin1String("tdCommonDesktop"),
                                                      QLatin1String("tdCommonProgramFiles"),
                                                      QLatin1String("tdTempDir")};

// Reads an enumeration member by name (as the stream's writers do, ignoring case).
template <class Enum, size_t N>
Enum readEnum(ComponentReader& reader, QByteArrayView property, const std::array<QLatin1String, N>& names) {
    const qint64 at = reader.offset();
    const QByteArrayView ident = reader.readIdent(property);
    for (size_t i = 0; i < N; ++i) {
        if (sameName(ident, names[i]))
            return static_cast<Enum>(i);
    }
    reader.fail(at, QStringLiteral("unknown value \"%1\" of property \"%2\"")
                        .arg(QString::fromLatin1(ident), QString::fromLatin1(property)));
}

template <class Enum, size_t N>
QByteArrayView memberName(Enum value, const std::array<QLatin1String, N>& names) {
    const QLatin1String name = names.at(static_cast<size_t>(value));
    return QByteArrayView(name.data(), name.size());
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
    });
}

// A name or a version, which the installation information file takes as one line of its own and paths
// are made of: a line break or another control character in it is refused, whoever signed it.
QString readName(ComponentReader& reader, QByteArrayView property) {
    const qint64 at = reader.offset();
    QString value = reader.readText(property);
    if (hasControlCharacter(value))
        reader.fail(
            at, QStringLiteral("a control character in property \"%1\"").arg(QString::fromLatin1(property)));
    return value;
}

void readServerFile(ComponentReader& reader, TServerFile& file) {
    for (;;) {
        const qint64 at = reader.offset();
        const QByteArrayView property = reader.readPropertyName();
        if (property.isEmpty())
            return;
        if (sameName(property, QLatin1String("FileName")))
            file.FileName = readName(reader, property);
        else if (sameName(property, QLatin1String("FileSize")))
            file.FileSize = reader.readInteger(property);
        else if (sameName(property, QLatin1String("TargetDir")))
            file.TargetDir = readEnum<TvrTargetDir>(reader, property, kTargetDirs);
        else if (sameName(property, QLatin1String("SubDir")))
            file.SubDir = readName(reader, property);
        else
            reader.failUnknownProperty(at, property);
    }
}

// A list with entries replaces the old one from its first entry on; an empty list leaves it.
void readServerFiles(ComponentReader& reader, QByteArrayView property, TServerFiles& files) {
    reader.readCollectionBegin(property);
    bool first = true;
    while (reader.nextItem()) {
        if (first)
            files.clear();
        first = false;
        files.emplace_back();
        readServerFile(reader, files.back());
    }
}

bool isIdentifier(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// Empty names are allowed; others must be identifiers and must not clash with the update window's controls.
bool acceptObjectName(const QString& name) {
    return isIdentifier(name) && !TvrServer::reservedNames().contains(name, Qt::CaseInsensitive);
}

QString withTrailingSlash(QString folder) {
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString registryText(const QString& key, const QString& value) {
    try {
        return openRegistryKey(key)->value(value).toString();
    } catch (const Error&) {
        return {};
    }
}

const QString kShellFolders =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// A shell folder of all users, or the folder below ALLUSERSPROFILE when the registry lacks it.
QString commonFolder(const QString& value, const QString& below) {
    const QString registered = registryText(kShellFolders, value);
    if (!registered.isEmpty())
        return withTrailingSlash(registered);
    const QString profile = qEnvironmentVariable("ALLUSERSPROFILE");
    return profile.isEmpty() ? QString() : withTrailingSlash(profile) + below;
}

} // namespace

QString enumName(TvrUpgradeMethod value) {
    return kUpgradeMethods.at(static_cast<size_t>(value));
}

QString enumName(TvrMiscFilesUpgradeBehavior value) {
    return kMiscFilesUpgrade.at(static_cast<size_t>(value));
}

QString enumName(TvrTargetDir value) {
    return kTargetDirs.at(static_cast<size_t>(value));
}

const QStringList& TvrServer::reservedNames() {
    static const QStringList names = {
        QStringLiteral("lblDownloadFile"),     QStringLiteral("lblFileName"),
        QStringLiteral("ProgressCurrentFile"), QStringLiteral("lblFileStatus"),
        QStringLiteral("CancelBtn"),           QStringLiteral("Image1"),
        QStringLiteral("CheckTimer"),
    };
    return names;
}

void TvrServer::read(QByteArrayView data, const QString& source) {
    ComponentReader reader(data, source);
    const auto text = [&](QByteArrayView property, QString& value) { value = reader.readText(property); };
    const auto name = [&](QByteArrayView property, QString& value) { value = readName(reader, property); };
    readComponent(
        reader, Name,
        [&](QByteArrayView property) {
            if (sameName(property, QLatin1String("ServerFiles")))
                readServerFiles(reader, property, ServerFiles);
            else if (sameName(property, QLatin1String("Protocol")))
                name(property, Protocol);
            else if (sameName(property, QLatin1String("FilePath")))
                name(property, FilePath);
            else if (sameName(property, QLatin1String("Port")))
                Port = reader.readInteger(property);
            else if (sameName(property, QLatin1String("Login")))
                Login = reader.readBoolean(property);
            else if (sameName(property, QLatin1String("UserID")))
                text(property, UserID);
            else if (sameName(property, QLatin1String("Password")))
                text(property, Password);
            else if (sameName(property, QLatin1String("VersionDate")))
                name(property, VersionDate);
            else if (sameName(property, QLatin1String("VersionNumber")))
                name(property, VersionNumber);
            else if (sameName(property, QLatin1String("UpgradeMsg")))
                text(property, UpgradeMsg);
            else if (sameName(property, QLatin1String("UpgradeMethod")))
                UpgradeMethod = readEnum<TvrUpgradeMethod>(reader, property, kUpgradeMethods);
            else if (sameName(property, QLatin1String("ExeFile")))
                name(property, ExeFile);
            else if (sameName(property, QLatin1String("ExtractParams")))
                text(property, ExtractParams);
            else if (sameName(property, QLatin1String("ExitCode")))
                ExitCode = static_cast<quint32>(reader.readInteger(property));
            else if (sameName(property, QLatin1String("CloseVantrel")))
                CloseVantrel = reader.readBoolean(property);
            else if (sameName(property, QLatin1String("MiscFilesUpgrade")))
                MiscFilesUpgrade = readEnum<TvrMiscFilesUpgradeBehavior>(reader, property, kMiscFilesUpgrade);
            else if (sameName(property, QLatin1String("SecurityCode")))
                text(property, SecurityCode);
            else
                return false;
            return true;
        },
        acceptObjectName);
}

bool TvrServer::loadFromFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return false;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        read(file.readAll(), path);
        return true;
    } catch (const Error&) {
        return false; // a broken description is ignored; what was read stays
    }
}

QByteArray TvrServer::write() const {
    ComponentWriter writer;
    writer.writeHeader(QLatin1String("TvrServer"), Name);
    const auto text = [&](const char* property, const QString& value) {
        writer.writePropertyName(QLatin1String(property));
        writer.writeText(value);
    };
    const auto integer = [&](const char* property, qint32 value) {
        writer.writePropertyName(QLatin1String(property));
        writer.writeInteger(value);
    };
    const auto boolean = [&](const char* property, bool value) {
        writer.writePropertyName(QLatin1String(property));
        writer.writeBoolean(value);
    };
    writer.writePropertyName(QLatin1String("ServerFiles"));
    writer.writeCollectionBegin();
    for (const TServerFile& file : ServerFiles) {
        writer.writeListBegin();
        text("FileName", file.FileName);
        integer("FileSize", file.FileSize);
        writer.writePropertyName(QLatin1String("TargetDir"));
        writer.writeIdent(memberName(file.TargetDir, kTargetDirs));
        text("SubDir", file.SubDir);
        writer.writeListEnd();
    }
    writer.writeListEnd();
    text("Protocol", Protocol);
    text("FilePath", FilePath);
    integer("Port", Port);
    boolean("Login", Login);
    text("UserID", UserID);
    text("Password", Password);
    text("VersionDate", VersionDate);
    text("VersionNumber", VersionNumber);
    text("UpgradeMsg", UpgradeMsg);
    writer.writePropertyName(QLatin1String("UpgradeMethod"));
    writer.writeIdent(memberName(UpgradeMethod, kUpgradeMethods));
    text("ExeFile", ExeFile);
    text("ExtractParams", ExtractParams);
    integer("ExitCode", static_cast<qint32>(ExitCode));
    boolean("CloseVantrel", CloseVantrel);
    writer.writePropertyName(QLatin1String("MiscFilesUpgrade"));
    writer.writeIdent(memberName(MiscFilesUpgrade, kMiscFilesUpgrade));
    text("SecurityCode", SecurityCode);
    writer.writeListEnd();
    writer.writeListEnd();
    return writer.take();
}

// ---------------------------------------------------------------------------------------------------
// Folders

UpdateFolders UpdateFolders::current() {
    UpdateFolders folders;
    folders.program = withTrailingSlash(QCoreApplication::applicationDirPath());
    folders.temporary = temporaryFolder(folders.program);
    return folders;
}

QString temporaryFolder(const QString& programFolder) {
    const QString system = QDir::tempPath();
    if (QFileInfo(system).isDir())
        return withTrailingSlash(system);
    const QString fallback = withTrailingSlash(programFolder) + QStringLiteral("Temp/");
    QDir().mkpath(fallback);
    return fallback;
}

QString targetFolder(TvrTargetDir target, const UpdateFolders& folders) {
    switch (target) {
    case TvrTargetDir::tdApp:
        return withTrailingSlash(folders.program);
    case TvrTargetDir::tdProgramFiles:
        return withTrailingSlash(registryText(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                                              QStringLiteral("ProgramFilesDir")));
    case TvrTargetDir::tdWindows:
    case TvrTargetDir::tdSystem:
        return {}; // this system has no Windows folders
    case TvrTargetDir::tdCommonAppData:
        return commonFolder(QStringLiteral("Common AppData"), QStringLiteral("Application Data/"));
    case TvrTargetDir::tdCommonDesktop:
        return commonFolder(QStringLiteral("Common Desktop"), QStringLiteral("Desktop/"));
    case TvrTargetDir::tdCommonProgramFiles:
        return withTrailingSlash(qEnvironmentVariable("CommonProgramFiles"));
    case TvrTargetDir::tdTempDir:
        return withTrailingSlash(folders.temporary);
    }
    return {};
}

QString safeRelativePath(const QString& name, const QString& what) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    const bool unsafe = path.isEmpty() || path.startsWith(QLatin1Char('/')) ||
                        parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral("."));
    if (unsafe)
        throw Error(QStringLiteral("The update names an unsafe %1: \"%2\"").arg(what, name));
    return path;
}

QString downloadedCopyPath(const TServerFile& file, const UpdateFolders& folders) {
    return withTrailingSlash(folders.temporary) +
           safeRelativePath(file.FileName, QStringLiteral("file name"));
}

QString targetPath(const TServerFile& file, const UpdateFolders& folders) {
    const QString base = targetFolder(file.TargetDir, folders);
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        throw Error(QStringLiteral("The update file \"%1\" has no target folder (%2) on this system.")
                        .arg(file.FileName, enumName(file.TargetDir)));
    const QString subDir = file.SubDir.isEmpty()
                               ? QString()
                               : withTrailingSlash(safeRelativePath(file.SubDir, QStringLiteral("folder")));
    return base + subDir + safeRelativePath(file.FileName, QStringLiteral("file name"));
}

} // namespace tavistra

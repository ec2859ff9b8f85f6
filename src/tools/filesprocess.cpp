#include "tools/filesprocess.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace tavistra {

namespace {

// "*.*" means every file, with or without an extension.
QStringList nameFiltersFor(const QString& pattern) {
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        return {QStringLiteral("*")};
    return {pattern};
}

// Name order keeps walks repeatable; hidden, system and read-only entries are included.
constexpr QDir::SortFlags kOrder = QDir::Name | QDir::IgnoreCase;

} // namespace

TFilesProcess::TFilesProcess(QObject* parent) : QObject(parent) {}

qint64 TFilesProcess::countFiles(const QString& folder, const QString& pattern, bool recurse) {
    return start(Walk::Count, folder, pattern, recurse);
}

qint64 TFilesProcess::processFiles(const QString& folder, const QString& pattern, bool recurse) {
    return start(Walk::Process, folder, pattern, recurse);
}

qint64 TFilesProcess::start(Walk walk, const QString& folder, const QString& pattern, bool recurse) {
    m_cancelled = false;
    // An empty folder name would otherwise walk the working folder or the root.
    if (folder.isEmpty())
        return 0;
    m_walk = walk;
    m_nameFilters = nameFiltersFor(pattern);
    m_walkRecurses = recurse;
    m_progress = 0;
    return walkFolder(folder);
}

qint64 TFilesProcess::walkFolder(const QString& folder) {
    m_cancelled = false;
    const QDir dir(folder);
    qint64 count = 0;
    if (m_walkRecurses) {
        // Links to folders are not followed: they could leave the tree or lead back into it forever.
        const QStringList subFolders = dir.entryList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden | QDir::System, kOrder);
        for (const QString& sub : subFolders) {
            if (m_cancelled)
                return count;
            count += walkFolder(dir.filePath(sub));
        }
    }
    const QStringList files = dir.entryList(m_nameFilters, QDir::Files | QDir::Hidden | QDir::System, kOrder);
    for (const QString& name : files) {
        if (m_cancelled)
            break;
        ++count;
        handFile(dir.filePath(name));
    }
    return count;
}

void TFilesProcess::handFile(const QString& filePath) {
    ++m_progress;
    if (m_walk == Walk::Count) {
        if (m_countCallback)
            m_countCallback(*this, m_progress, m_cancelled);
        return;
    }
    if (!m_processCallback)
        return;
    try {
        m_processCallback(*this, filePath, m_progress, m_cancelled);
    } catch (const std::exception&) {
        // One file that fails must not stop the rest of the walk; the owner reports it itself.
    }
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_filesprocess.cpp"

/*
 * Copies sets of folder trees and reports what was copied, skipped, left out or failed. run lists
 * the files of every tree first, then makes the folders and copies file by file, adding to one
 * shared CopyOutcome. A top folder that cannot be made throws; trouble further down is recorded
 * and the copy goes on.
 */
#include "tools/treecopy.h"

#include "support/error.h"
#include "support/filecopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace tavistra {

namespace {

// "." stands for the root itself, so it adds nothing to the path.
QString below(const QString& root, const QString& relative) {
    return relative == QLatin1String(".") ? root : root + QLatin1Char('/') + relative;
}

} // namespace

// Size and time are compared, not content. lstat does not follow links, so a target that is a link
// never counts as the same. Times are compared in two-second slots: seconds 100 and 101 match, 101
// and 102 do not.
bool TreeCopy::sameFile(const QString& source, const QString& target) {
    struct stat from {
    }, to{};
    if (::lstat(QFile::encodeName(source).constData(), &from) != 0 ||
        ::lstat(QFile::encodeName(target).constData(), &to) != 0 || !S_ISREG(to.st_mode))
        return false;
    return from.st_size == to.st_size && from.st_mtim.tv_sec / 2 == to.st_mtim.tv_sec / 2;
}

TreeCopy::TreeCopy(bool skipSame, QString folderError)
    : m_skipSame(skipSame), m_folderError(std::move(folderError)) {}

CopyOutcome TreeCopy::run(const QList<TreePair>& trees, const CopyProgress& progress) {
    // One walk lists the files of every tree; its length is the count the progress display needs,
    // so the trees are not walked a second time for the copy.
    QList<TreeListing> listings;
    CopyOutcome outcome;
    for (const TreePair& tree : trees) {
        listings.append(listUserTree(tree.source));
        for (const LeftOut& left : std::as_const(listings.last().leftOut))
            outcome.leftOut.append({below(tree.source, left.path), left.reason});
        outcome.total += listings.last().files.size();
        if (progress.counting)
            progress.counting(outcome.total);
    }
    // listings has one entry for each tree in the same order, so one index serves both.
    for (qsizetype i = 0; i < trees.size() && !outcome.cancelled; ++i) {
        if (!makeFolder(trees[i].target))
            throw Error(m_folderError + trees[i].target);
        copyTree(trees[i], listings[i], outcome, progress);
    }
    return outcome;
}

void TreeCopy::copyTree(const TreePair& tree, const TreeListing& listing, CopyOutcome& outcome,
                        const CopyProgress& progress) {
    // Folders that hold no file are part of the tree too.
    for (const QString& folder : listing.folders) {
        if (!makeFolder(below(tree.target, folder)))
            outcome.failures.append({below(tree.source, folder), m_folderError + below(tree.target, folder)});
    }
    for (const QString& file : listing.files) {
        const QString reference =
            m_skipSame && !tree.reference.isEmpty() ? below(tree.reference, file) : QString();
        copyOne(below(tree.source, file), below(tree.target, file), reference, outcome, progress);
        if (progress.handled)
            progress.handled(outcome.copied + outcome.skipped + outcome.failures.size());
        // The question is put after each file, so a cancel lets the current file finish and can
        // leave a partly filled target for the caller to clear.
        if (progress.cancelRequested && progress.cancelRequested()) {
            outcome.cancelled = true;
            return;
        }
    }
}

void TreeCopy::copyOne(const QString& file, const QString& target, const QString& reference,
                       CopyOutcome& outcome, const CopyProgress& progress) {
    const QString folder = QFileInfo(target).path();
    if (!makeFolder(folder)) {
        outcome.failures.append({file, m_folderError + folder});
        return;
    }
    // A skipped file is not written to the target at all; the caller has to keep the reference
    // copy.
    if (!reference.isEmpty() && sameFile(file, reference)) {
        ++outcome.skipped;
        return;
    }
    if (progress.copying)
        progress.copying(target);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The digest is handed to the copy itself, so the file need not be read again for the
    // manifest.
    const QString failure = copyFileWhole(file, target, &digest);
    if (!failure.isEmpty()) {
        outcome.failures.append({file, failure});
        return;
    }
    outcome.copiedFiles.append({target, QFileInfo(target).size(), digest.result()});
    ++outcome.copied;
}

bool TreeCopy::makeFolder(const QString& folder) {
    // Successes alone are remembered: later files in the same folder need no disk access, while a
    // folder that failed is tried again.
    if (m_knownFolders.contains(folder))
        return true;
    const QFileInfo info(folder);
    if (!info.exists() && !QDir().mkpath(folder))
        return false;
    // This also turns down a path where something other than a folder already exists.
    if (!QFileInfo(folder).isDir())
        return false;
    m_knownFolders.insert(folder);
    return true;
}

} // namespace tavistra

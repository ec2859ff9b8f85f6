/*
 * Prepares pictures on worker threads and stores them one at a time on the calling thread. A queue
 * of futures in source order joins the two sides: the loop waits for the oldest, stores or refuses
 * it, reports progress and starts the next one. The Images folder and the tray are changed only
 * from that loop, so the workers share nothing that needs a lock here.
 */
#include "editor/trayimport.h"

#include "editor/photoimport.h"
#include "store/newreport.h"
#include "store/phototray.h"
#include "support/naturalcompare.h"
#include "support/pooltask.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <deque>
#include <future>

namespace tavistra {

namespace {

QStringList picturesInFolder(const QString& folder) {
    QStringList patterns;
    for (const QString& extension : pictureExtensions())
        patterns << QStringLiteral("*.") + extension;
    const QDir dir(folder);
    // Left unsorted because the natural order is made just below.
    QStringList names = dir.entryList(patterns, QDir::Files | QDir::Readable, QDir::NoSort);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
    QStringList paths;
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

} // namespace

QStringList picturesAmong(const QStringList& paths) {
    QStringList pictures;
    // A folder's pictures take the folder's place in the list. Single files go through unchecked,
    // and one that cannot be used is refused during the import; repeats are kept.
    for (const QString& path : paths)
        if (QFileInfo(path).isDir())
            pictures << picturesInFolder(path);
        else
            pictures << path;
    return pictures;
}

TrayImportResult importIntoTray(const QStringList& sources, const QString& reportFolder,
                                const TrayImportProgress& progress) {
    TrayImportResult result;
    PhotoTray tray(reportFolder);
    const QString imagesFolder = ensureImagesFolder(reportFolder);
    // A few pictures ahead of the one being stored keep every core decoding while the memory stays that
    // of a few pictures at display size.
    const size_t ahead = static_cast<size_t>(std::max(2, QThread::idealThreadCount())) + 1;
    std::deque<std::future<PreparedPhoto>> pending;
    qsizetype next = 0;
    int done = 0;
    const auto fill = [&] {
        // The path is copied into the task, since next moves on before the worker gets to run.
        while (pending.size() < ahead && next < sources.size())
            pending.push_back(startInPool([source = sources[next++]] { return preparePhoto(source); }));
    };
    fill();
    while (!pending.empty()) {
        // Waiting for the oldest keeps the results in source order, even when a later picture is
        // ready first.
        const PreparedPhoto photo = pending.front().get();
        pending.pop_front();
        if (photo.usable()) {
            // The bitmap is stored before the tray names it.
            const QString name = storePreparedPhoto(photo, imagesFolder);
            tray.add({name});
            result.stored << name;
        } else {
            result.refused.append({photo.source, photo.why.isEmpty()
                                                     ? QStringLiteral("It is not a picture that can be read.")
                                                     : photo.why});
        }
        ++done;
        // Refused pictures count as done too, so the count reaches the total when nothing is
        // cancelled.
        if (progress && !progress(done, static_cast<int>(sources.size()))) {
            result.cancelled = true;
            next = sources.size(); // nothing more starts; the pictures under way are dropped
            // Waits for the tasks already started, so none is still reading a picture once the
            // function returns.
            for (std::future<PreparedPhoto>& running : pending)
                running.wait();
            break;
        }
        fill();
    }
    return result;
}

QString refusedPicturesText(const TrayImportResult& result) {
    QStringList lines;
    for (const auto& [source, why] : result.refused)
        lines << QDir::toNativeSeparators(source) + QStringLiteral(": ") + why;
    return lines.join(u'\n');
}

} // namespace tavistra

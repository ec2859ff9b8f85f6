#pragma once

// Importing a day's pictures at once into a report's photo tray: each picture is decoded and made into
// its bitmap and display copy on the worker threads, while the ones ready are stored in turn under free
// names and added to the tray. A picture that cannot be used is passed over and named at the end.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace tavistra {

struct TrayImportResult {
    QStringList stored;                         // the stored bitmaps' bare names, in the sources' order
    QList<std::pair<QString, QString>> refused; // each refused picture with the reason
    bool cancelled = false;
};

// The picture files among paths: a file as given, a folder's files with a picture's extension (not its
// subfolders'), in natural order of their names.
QStringList picturesAmong(const QStringList& paths);

// Called after each picture with how many are done of how many; returning false cancels the rest (the
// photos stored by then stay in the tray).
using TrayImportProgress = std::function<bool(int done, int total)>;

// Imports the pictures into the Images folder of the report in that folder and adds each one to its
// tray as it is stored. Throws Error when the Images folder, a photo or the tray cannot be written; the
// photos stored before stay in the tray.
TrayImportResult importIntoTray(const QStringList& sources, const QString& reportFolder,
                                const TrayImportProgress& progress = {});

// What the person is told of the pictures that were refused: one line each, name and reason.
QString refusedPicturesText(const TrayImportResult& result);

} // namespace tavistra

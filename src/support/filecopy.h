#pragma once

// Copies one file of a tree the user gave us: a regular file only, never through a link, and the
// target replaced only once the copy is whole.

#include <QString>

class QCryptographicHash;

namespace tavistra {

// Copies `source` to a short temporary name in the target's folder (so that a name near the file
// system's 255-byte limit still fits), keeping the permissions and modification time, then renames it
// onto the target. The source is opened without following a link and without waiting on a named pipe;
// anything but a regular file is refused. With `digest`, the bytes copied are added to it. Nothing is
// synced to disk. Returns the reason of a failure, or an empty text; after a failure nothing of the copy
// is left and the target is as it was.
QString copyFileWhole(const QString& source, const QString& target, QCryptographicHash* digest = nullptr);

// The temporary name copyFileWhole uses beside `target`: hidden, and short whatever the target's length.
QString temporaryCopyName(const QString& target);

} // namespace tavistra

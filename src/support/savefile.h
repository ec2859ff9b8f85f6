#pragma once

#include <QByteArray>
#include <QString>

namespace tavistra {

// Replaces a file's content atomically: a crash or a full disk leaves the old file whole.
// Throws Error naming the file when it cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& data);

// Keeps a copy of a file that failed to read as "<path>.damaged", so that no later save can replace
// the whole file with the part that was read. An earlier copy is never replaced: the next free name of
// "<path>.damaged.2", ".3" ... is taken, unless a copy with the same content is already kept. Returns
// the copy's path (empty when nothing was copied).
QString copyDamagedAside(const QString& path);

} // namespace tavistra

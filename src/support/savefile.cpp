#include "support/savefile.h"

#include "support/error.h"

#include <QFile>
#include <QSaveFile>

namespace tavistra {

void writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString());
}

QString copyDamagedAside(const QString& path) {
    if (!QFile::exists(path))
        return {};
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    return QFile::copy(path, aside) ? aside : QString();
}

} // namespace tavistra

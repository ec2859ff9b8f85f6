#include "support/savefile.h"

#include "support/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavistra {

namespace {

// Far more copies than a damaged file ever gets; the bound only keeps a full folder from looping.
constexpr int kMaxDamagedCopies = 1000;

QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString damagedCopyName(const QString& path, int number) {
    const QString first = path + QStringLiteral(".damaged");
    return number == 1 ? first : first + QLatin1Char('.') + QString::number(number);
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString());
}

QString copyDamagedAside(const QString& path) {
    if (!QFile::exists(path))
        return {};
    const QByteArray content = fileContent(path);
    for (int number = 1; number <= kMaxDamagedCopies; ++number) {
        const QString aside = damagedCopyName(path, number);
        if (!QFileInfo::exists(aside))
            return QFile::copy(path, aside) ? aside : QString();
        // The same damage read again (at every start until it is mended) needs no second copy.
        if (fileContent(aside) == content)
            return aside;
    }
    return {};
}

} // namespace tavistra

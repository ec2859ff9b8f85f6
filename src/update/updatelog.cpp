#include "update/updatelog.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace tavistra {

namespace {

const QString kMask = QStringLiteral("********");

// Keeps the last whole lines of the file that fit within the limit.
void trimToLimit(const QString& path, qint64 limit) {
    QFile file(path);
    if (file.size() <= limit || !file.open(QIODevice::ReadOnly))
        return;
    file.seek(file.size() - limit);
    QByteArray kept = file.readAll();
    file.close();
    kept.remove(0, kept.indexOf('\n') + 1); // the first line is cut: it goes whole
    QSaveFile trimmed(path);
    if (trimmed.open(QIODevice::WriteOnly) && trimmed.write(kept) == kept.size())
        trimmed.commit();
}

} // namespace

void UpdateLog::addSecret(const QString& secret) {
    if (!secret.isEmpty() && !m_secrets.contains(secret))
        m_secrets << secret;
}

QString UpdateLog::masked(const QString& text) const {
    QString result = text;
    for (const QString& secret : m_secrets)
        result.replace(secret, kMask);
    // "ftp://user:password@host/" keeps its scheme and host only.
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]*@"));
    result.replace(userInfo, QStringLiteral("\\1"));
    return result;
}

void UpdateLog::line(const QString& text) const {
    if (!m_enabled || m_path.isEmpty())
        return;
    {
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        file.write(masked(text).toUtf8() + '\n');
    }
    trimToLimit(m_path, kSizeLimit);
}

} // namespace tavistra

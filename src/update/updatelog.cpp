#include "update/updatelog.h"

#include <QFile>
#include <QRegularExpression>

namespace tavistra {

namespace {

const QString kMask = QStringLiteral("********");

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
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(masked(text).toUtf8() + '\n');
}

} // namespace tavistra

#include "update/updatesettings.h"

#include "store/mainvalues.h"
#include "support/programversion.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace tavistra {

namespace {

constexpr char kScrambleKey = 0x5A;
const QString kDefaultCheckTime = QStringLiteral("2:00:00 AM");

QTime parseTime(const QString& text) {
    const QLocale locale;
    for (const QString& format :
         {locale.timeFormat(QLocale::LongFormat), locale.timeFormat(QLocale::ShortFormat),
          QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QStringLiteral("H:mm:ss"),
          QStringLiteral("H:mm")}) {
        const QTime time = locale.toTime(text.trimmed(), format);
        if (time.isValid())
            return time;
    }
    return {};
}

} // namespace

const QStringList& TzvVantrel::defaultMessages() {
    static const QStringList messages = {
        "Vantrel",
        "Checking for updates...",
        "Downloading files...",
        "Update completed!",
        "Current file:",
        "Destination: %s",
        "Source: %s",
        "File: %s",
        "Retreiving file information... please wait.",
        "Elapsed: %d.%.2d min, remaining: %d.%.2d min  (%.2n of %.2n Kb)",
        "Downloading file %d of %d",
        "Installing file %d of %d",
        "The update downloaded successfully. Press OK to complete installation.",
        "The application, %s, is open. Close the application and press OK to continue.",
        "Application is still open. Do you want Vantrel to close the application.",
        "&Yes",
        "&No",
        "&OK",
        "&Cancel",
        "&Next >",
        "&Later",
        "&Finish",
        "Warning",
        "Error",
        "Information",
        "A newer version of this software was released.",
        "Do you want to update your version with the latest one?",
        "A newer version of this software was not found.",
        "Update cancelled. File not found: %s",
        "Update cancelled. File lost: %s",
        "Are you sure you want to exit?",
        "Host is unreachable. Please check your Internet connection.",
        "The update is not complete. Are you sure you want to cancel?",
        "Error: 404 - File not found or inaccessible: ",
        "Connection with remote server lost. Restore connection and try again.",
    };
    return messages;
}

TzvVantrel::TzvVantrel() : MsgStrs(defaultMessages()) {
    setCheckTime(kDefaultCheckTime);
    setVersionDate({});
}

TzvVantrel TzvVantrel::forProgram() {
    TzvVantrel settings;
    settings.MsgStrs[msgCaption] = QStringLiteral("Tavistra");
    settings.Schedule = TvrSchedule::schNone;
    settings.VersionNumber = programVersion();
    settings.setVersionDate(QStringLiteral("2008-02-08 23:05:32"));
    settings.setURLPath(QStringLiteral("software/download/"));
    return settings;
}

void TzvVantrel::setAutoCheckDelay(int milliseconds) {
    m_autoCheckDelay = std::max(milliseconds, 1000);
}

void TzvVantrel::setURLProtocol(TvrProtocol protocol) {
    m_urlProtocol = protocol;
    static constexpr int ports[] = {80, 443, 21, 0};
    Port = ports[static_cast<int>(protocol)];
}

QString TzvVantrel::protocolPrefix() const {
    static const QString prefixes[] = {"http://", "https://", "ftp://", "file://"};
    return prefixes[static_cast<int>(m_urlProtocol)];
}

void TzvVantrel::setURLPath(const QString& path) {
    const QChar separator = m_urlProtocol == TvrProtocol::pFILE ? QLatin1Char('\\') : QLatin1Char('/');
    m_urlPath = path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))
                    ? path
                    : path + separator;
}

void TzvVantrel::setCheckTime(const QString& time) {
    const QTime parsed = parseTime(time);
    m_checkTimeOfDay = parsed.isValid() ? parsed : parseTime(kDefaultCheckTime);
    m_checkTime = QLocale().toString(m_checkTimeOfDay, QLocale::LongFormat);
}

void TzvVantrel::setVersionDate(const QString& date) {
    m_versionDate =
        date.isEmpty() ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : date;
}

QString TzvVantrel::msg(int index, const QVariantList& values) const {
    static const QRegularExpression placeholder(QStringLiteral("%(s|d|\\.2d|\\.2n)"));
    const QString pattern = MsgStrs.value(index);
    QString result;
    qsizetype from = 0;
    int next = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += pattern.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QVariant value = values.value(next++);
        const QString kind = match.captured(1);
        if (kind == QLatin1String(".2d"))
            result += QStringLiteral("%1").arg(value.toLongLong(), 2, 10, QLatin1Char('0'));
        else if (kind == QLatin1String(".2n"))
            result += QLocale().toString(value.toDouble(), 'f', 2);
        else
            result += value.toString();
    }
    return result + pattern.mid(from);
}

QString storedUpdateLocation(const TAppValues& values) {
    return values.value(UpdateValue::URL).toString().trimmed();
}

void applyStoredSettings(TzvVantrel& settings, const TAppValues& values) {
    const auto position = [&values](const QString& name, int last) {
        return std::clamp(values.value(name).toInt(), 0, last);
    };
    settings.Schedule = static_cast<TvrSchedule>(position(UpdateValue::Schedule, 3));
    settings.CheckDay = static_cast<TvrDay>(position(UpdateValue::CheckDay, 6));
    settings.setCheckTime(values.value(UpdateValue::CheckTime).toString());
    settings.AccessType = static_cast<TvrAccessType>(position(UpdateValue::AccessType, 2));
    settings.ProxyServer = values.value(UpdateValue::ProxyServer).toString().trimmed();
    settings.ProxyPort = values.value(UpdateValue::ProxyPort).toInt();
    settings.ProxyBypass = values.value(UpdateValue::ProxyBypass).toString();
    settings.ProxyUsername = values.value(UpdateValue::ProxyUsername).toString();
    settings.ProxyPassword = values.value(UpdateValue::ProxyPassword).toString();
    settings.CreateBackup = values.value(UpdateValue::CreateBackup).toBool();
}

QString unscramble(const QString& text) {
    QByteArray bytes = text.toLatin1();
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ kScrambleKey);
    return QString::fromLatin1(bytes);
}

} // namespace tavistra

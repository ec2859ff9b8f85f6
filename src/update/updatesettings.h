#pragma once

// The settings of the online update (`TzvVantrel`): where the update description lives, how to reach
// it, what to compare, what to show and what to do after a download, with the message texts.

#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>

namespace tavistra {

enum class TvrAccessType { atPreconfig, atDirect, atUseProxy };
enum class TvrRunMode { rmNormal, rmSilent, rmHide };
enum class TvrSchedule { schStart, schDay, schWeek, schNone };
enum class TvrProtocol { pHTTP, pHTTPS, pFTP, pFILE };
enum class TvrVersionControl { byDate, byVersion };
enum class TvrDay { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Which questions and messages are shown (a set: bit 0 is mAskUpgrade).
enum TvrShowMessage : unsigned {
    mAskUpgrade = 1u << 0,
    mPromptCancel = 1u << 1,
    mConnLost = 1u << 2,
    mHostUnreachable = 1u << 3,
    mNoFile = 1u << 4,
    mNoUpdateAvailable = 1u << 5,
    mPasswordRequest = 1u << 6,
};

// Positions in the message list that the update uses.
enum UpdateMessage {
    msgCaption = 0,
    msgSource = 6,
    msgFile = 7,
    msgRetrieving = 8,
    msgProgress = 9,
    msgDownloading = 10,
    msgInstalling = 11,
    msgRestart = 12,
    msgCancel = 18,
    msgNewer = 25,
    msgAskUpdate = 26,
    msgNotFound = 27,
    msgFileNotFound = 28,
    msgFileLost = 29,
    msgHostUnreachable = 31,
    msgConfirmCancel = 32,
    msg404 = 33,
    msgConnectionLost = 34,
};

class TzvVantrel {
public:
    TzvVantrel();
    // The values this program runs with.
    static TzvVantrel forProgram();
    static const QStringList& defaultMessages();

    TvrAccessType AccessType = TvrAccessType::atPreconfig;
    bool Active = true;
    TvrDay CheckDay = TvrDay::Sunday;
    bool CloseEXE = true;
    bool CreateBackup = false;
    bool HideFileLocation = false;
    bool LaunchApp = true;
    QString LaunchParams;
    bool LogFile = true;
    QStringList MsgStrs;
    QString ProxyBypass = QStringLiteral("127.0.0.1,");
    QString ProxyPassword; // as typed: it is never stored, so it needs no scrambling
    int ProxyPort = 8080;
    QString ProxyServer;
    QString ProxyUsername;
    TvrRunMode RunMode = TvrRunMode::rmNormal;
    TvrSchedule Schedule = TvrSchedule::schStart;
    unsigned ShowMessages = mAskUpgrade | mPromptCancel | mNoUpdateAvailable | mPasswordRequest;
    bool StayOnTop = true;
    bool WarnOnCancel = true;
    bool WarnOnRestart = true;
    QString Password; // for fetching the description, used as stored
    int Port = 80;
    QString URLFile = QStringLiteral("update_01.inf");
    bool UseRegistry = true;
    QString UserName;
    TvrVersionControl VersionControl = TvrVersionControl::byVersion;
    QString VersionNumber = QStringLiteral("1.00.00");

    int autoCheckDelay() const { return m_autoCheckDelay; }
    // Values below 1000 ms are raised to 1000.
    void setAutoCheckDelay(int milliseconds);
    TvrProtocol urlProtocol() const { return m_urlProtocol; }
    // Also sets the protocol prefix and the protocol's standard port.
    void setURLProtocol(TvrProtocol protocol);
    QString protocolPrefix() const;
    const QString& urlPath() const { return m_urlPath; }
    // A non-empty path gets a trailing separator: "\" for folder locations, "/" otherwise.
    void setURLPath(const QString& path);
    const QString& checkTime() const { return m_checkTime; }
    // A text that is no time of day is replaced by 2:00:00 AM; the value is kept in the long time format.
    void setCheckTime(const QString& time);
    QTime checkTimeOfDay() const { return m_checkTimeOfDay; }
    const QString& versionDate() const { return m_versionDate; }
    // Empty text stands for now ("yyyy-mm-dd hh:nn:ss").
    void setVersionDate(const QString& date);

    bool shows(TvrShowMessage message) const { return (ShowMessages & message) != 0; }
    // Message `index` of MsgStrs, with its placeholders (%s, %d, %.2d, %.2n) filled in order.
    QString msg(int index, const QVariantList& values = {}) const;

private:
    int m_autoCheckDelay = 2000;
    TvrProtocol m_urlProtocol = TvrProtocol::pHTTP;
    QString m_urlPath;
    QString m_checkTime;
    QTime m_checkTimeOfDay;
    QString m_versionDate;
};

class TAppValues;

// The folder (URL) that holds the update description: the setting `UpdateURL` of the main window's
// values; empty when none is set.
QString storedUpdateLocation(const TAppValues& values);
// The update settings the person keeps in Preferences among the main window's values: the schedule,
// the connection and the backup of replaced files.
void applyStoredSettings(TzvVantrel& settings, const TAppValues& values);

// Passwords are published and stored scrambled: every byte up to the first zero byte is combined with
// one fixed value; the same operation scrambles and unscrambles.
QString unscramble(const QString& text);

} // namespace tavistra

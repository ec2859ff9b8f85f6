#include "peers.h"
#include "update/transfer.h"
#include "update/updatelog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// Records progress; asks to stop once `stopAfter` bytes have arrived (never when negative).
class Observer : public TransferObserver {
public:
    void progress(qint64 received, qint64 total) override {
        lastReceived = received;
        lastTotal = total;
    }
    bool stopRequested() override { return stopAfter >= 0 && lastReceived >= stopAfter; }

    qint64 lastReceived = 0;
    qint64 lastTotal = 0;
    qint64 stopAfter = -1;
};

QByteArray payload(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return data;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        served = root.path() + QStringLiteral("/served");
        local = root.path() + QStringLiteral("/local/update.bin");
        data = payload(3 * 1024 * 1024 + 17);
        writeFile(served + QStringLiteral("/update.bin"), data);
        certificate = TestCertificate::make(root.path());
        options.caFile = certificate.certFile;
    }
    // Nothing but the complete file (or nothing at all) where the download goes.
    QStringList localFiles() const {
        return QDir(root.path() + QStringLiteral("/local")).entryList(QDir::Files);
    }

    QTemporaryDir root;
    QString served;
    QString local;
    QByteArray data;
    TestCertificate certificate;
    TransferOptions options;
    Observer observer;
    UpdateLog log;
};

TEST_F(TransferTest, FetchesOverEveryProtocolIntoPlace) {
    const QStringList ftpLogin = {"--user", "inspector", "--password", "s3cret-pw"};
    for (const QString kind : {"http", "https", "ftp"}) {
        SCOPED_TRACE(kind.toStdString());
        TestPeer peer(kind, served,
                      kind == "https"
                          ? QStringList{"--cert", certificate.certFile, "--key", certificate.keyFile}
                      : kind == "ftp" ? ftpLogin
                                      : QStringList{});
        TransferOptions login = options;
        login.userName = "inspector";
        login.password = "s3cret-pw";
        const TransferResult result = download(QUrl(peer.url("update.bin")), local, login, observer, log);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        EXPECT_EQ(readAll(local), data);
        EXPECT_EQ(localFiles(), QStringList{"update.bin"});
        EXPECT_EQ(observer.lastReceived, data.size());
        EXPECT_EQ(observer.lastTotal, data.size());
        QFile::remove(local);
    }
}

TEST_F(TransferTest, CopiesFromAFolder) {
    const TransferResult result =
        download(QUrl::fromLocalFile(served + "/update.bin"), local, options, observer, log);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(readAll(local), data);
    EXPECT_EQ(localFiles(), QStringList{"update.bin"});
    EXPECT_EQ(
        download(QUrl::fromLocalFile(served + "/missing.bin"), local + "2", options, observer, log).error,
        TransferError::NotFound);
}

TEST_F(TransferTest, TakesUpABrokenConnectionWhereItStopped) {
    TestPeer peer("http", served, {"--drop-once", "update.bin"});
    const TransferResult result = download(QUrl(peer.url("update.bin")), local, options, observer, log);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(readAll(local), data);
    EXPECT_EQ(localFiles(), QStringList{"update.bin"});
}

// A line that stalls on a server that cannot take a transfer up again: the stall is the reason given,
// not the refused resume.
TEST_F(TransferTest, AStalledLineIsNamedEvenWhenTheServerCannotResume) {
    TestPeer peer("http", served, {"--trickle", "update.bin", "--no-ranges"});
    TransferOptions slow = options;
    slow.lowSpeedBytesPerSecond = 1000;
    slow.stallTimeoutSeconds = 1;
    slow.resumeAttempts = 1;
    const TransferResult result = download(QUrl(peer.url("update.bin")), local, slow, observer, log);
    EXPECT_EQ(result.error, TransferError::ConnectionLost) << result.detail.toStdString();
    EXPECT_TRUE(localFiles().isEmpty());
}

TEST_F(TransferTest, FailuresNameTheirCauseAndLeaveNoFile) {
    TestPeer http("http", served);
    TestPeer ftp("ftp", served, {"--user", "inspector", "--password", "s3cret-pw"});
    TestPeer https("https", served, {"--cert", certificate.certFile, "--key", certificate.keyFile});
    TransferOptions wrongPassword = options;
    wrongPassword.userName = "inspector";
    wrongPassword.password = "not-the-password";
    TransferOptions untrusted = options;
    untrusted.caFile.clear(); // only the system's certificates: the test certificate is not among them
    struct Case {
        const char* name;
        QString url;
        TransferOptions options;
        TransferError expected;
    } cases[] = {
        {"http 404", http.url("missing.bin"), options, TransferError::NotFound},
        {"ftp wrong password", ftp.url("update.bin"), wrongPassword, TransferError::LoginDenied},
        {"https untrusted certificate", https.url("update.bin"), untrusted, TransferError::Certificate},
        {"nobody listening", QStringLiteral("http://127.0.0.1:1/update.bin"), options,
         TransferError::HostUnreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransferResult result = download(QUrl(c.url), local, c.options, observer, log);
        EXPECT_EQ(result.error, c.expected) << result.detail.toStdString();
        EXPECT_TRUE(localFiles().isEmpty());
    }
    TransferOptions login = options;
    login.userName = "inspector";
    login.password = "s3cret-pw";
    EXPECT_EQ(download(QUrl(ftp.url("missing.bin")), local, login, observer, log).error,
              TransferError::NotFound);
}

TEST_F(TransferTest, CancelLeavesNothingBehind) {
    writeFile(local, "the file from before");
    TestPeer peer("http", served);
    observer.stopAfter = 1;
    const TransferResult result = download(QUrl(peer.url("update.bin")), local, options, observer, log);
    EXPECT_EQ(result.error, TransferError::Cancelled);
    EXPECT_LT(observer.lastReceived, data.size());
    EXPECT_FALSE(QFile::exists(partialPath(local)));
    EXPECT_EQ(readAll(local), "the file from before"); // what was there stays whole
    EXPECT_EQ(
        download(QUrl::fromLocalFile(served + "/update.bin"), local + "2", options, observer, log).error,
        TransferError::Cancelled);
    EXPECT_FALSE(QFile::exists(partialPath(local + "2")));
}

// Sets environment variables for one scope and puts back what was there.
class EnvironmentScope {
public:
    void set(const char* name, const QByteArray& value) {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }
    ~EnvironmentScope() {
        for (const auto& [name, value] : m_saved)
            value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);
    }

private:
    void remember(const char* name) {
        if (!m_saved.count(name))
            m_saved[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
    }
    std::map<QByteArray, QByteArray> m_saved;
};

// The access type decides the way: the system's proxy variables, a direct line, or the named proxy
// (with its login) except for the hosts of its bypass list.
TEST_F(TransferTest, AccessTypeAndProxySettingsDecideTheWay) {
    TestPeer http("http", served);
    const QString proxyLog = root.path() + "/proxy.log";
    TestPeer open("proxy", proxyLog);
    TestPeer guarded("proxy", proxyLog, {"--user", "proxyuser", "--password", "pr0xy-pw"});
    EnvironmentScope environment;
    environment.set("http_proxy", "http://127.0.0.1:" + QByteArray::number(open.port()));
    environment.unset("no_proxy");
    environment.unset("NO_PROXY");
    struct Case {
        const char* name;
        TvrAccessType access;
        int proxyPort;
        QString bypass;
        QString password;
        TransferError expected;
        bool throughProxy;
    } cases[] = {
        {"named proxy", TvrAccessType::atUseProxy, open.port(), "", "", TransferError::None, true},
        {"host on the bypass list", TvrAccessType::atUseProxy, open.port(), "localhost; 127.0.0.1,", "",
         TransferError::None, false},
        {"proxy login", TvrAccessType::atUseProxy, guarded.port(), "", "pr0xy-pw", TransferError::None, true},
        {"wrong proxy password", TvrAccessType::atUseProxy, guarded.port(), "", "wrong",
         TransferError::LoginDenied, true},
        {"the system's proxy", TvrAccessType::atPreconfig, 0, "", "", TransferError::None, true},
        {"direct past the system's proxy", TvrAccessType::atDirect, 0, "", "", TransferError::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(proxyLog);
        QFile::remove(local);
        TzvVantrel settings;
        settings.AccessType = c.access;
        settings.ProxyServer = "127.0.0.1";
        settings.ProxyPort = c.proxyPort;
        settings.ProxyBypass = c.bypass;
        settings.ProxyUsername = "proxyuser";
        settings.ProxyPassword = c.password;
        TransferOptions connection = options;
        applyConnection(settings, connection);
        const TransferResult result =
            download(QUrl(http.url("update.bin")), local, connection, observer, log);
        EXPECT_EQ(result.error, c.expected) << result.detail.toStdString();
        EXPECT_EQ(readAll(local), c.expected == TransferError::None ? data : QByteArray());
        EXPECT_EQ(readAll(proxyLog).contains(http.url("update.bin").toUtf8()), c.throughProxy);
    }
    EXPECT_EQ(noProxyList(" <local>;example.org, ,10.0.0.0/8 "),
              "localhost,127.0.0.1,::1,example.org,10.0.0.0/8");
}

TEST(UpdateLogTest, NeverWritesAPassword) {
    QTemporaryDir dir;
    UpdateLog log(dir.filePath("vr.log"), true);
    log.addSecret("s3cret-pw");
    log.line("Downloading: ftp://inspector:s3cret-pw@example.org/update.bin to /tmp/update.bin");
    log.line("Login refused for s3cret-pw");
    const QByteArray written = readAll(dir.filePath("vr.log"));
    EXPECT_FALSE(written.contains("s3cret-pw"));
    EXPECT_TRUE(written.contains("Downloading: ftp://example.org/update.bin to /tmp/update.bin\n"));
    UpdateLog off(dir.filePath("off.log"), false);
    off.line("anything");
    EXPECT_FALSE(QFile::exists(dir.filePath("off.log")));
}

} // namespace

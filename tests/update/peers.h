#pragma once

// Real servers for update tests: HTTP, HTTPS and FTP on 127.0.0.1 at free ports, each serving one
// folder, started by the test and stopped when it ends.

#include "testpaths.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tavistra::test {

// Debian's own interpreter, which has pyftpdlib.
inline QString systemPython() {
    const QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return python.isEmpty() ? QStringLiteral("python3") : python;
}

// A self-signed certificate for 127.0.0.1, made by the openssl command.
struct TestCertificate {
    QString certFile;
    QString keyFile;

    static TestCertificate make(const QString& folder) {
        TestCertificate made{folder + QStringLiteral("/cert.pem"), folder + QStringLiteral("/key.pem")};
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", made.keyFile, "-out", made.certFile, "-days", "1", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make a test certificate");
        return made;
    }
};

class TestPeer {
public:
    // kind: "http", "https" or "ftp"; extra: the script's options (--cert, --user, --drop-once ...).
    TestPeer(const QString& kind, const QString& folder, const QStringList& extra = {}) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            systemPython(),
            QStringList{QStringLiteral(TAVISTRA_SOURCE_DIR "/tests/update/peers/peer.py"), kind, folder} +
                extra);
        if (!m_process.waitForStarted(10000))
            throw std::runtime_error("the test server did not start");
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(20000))
                throw std::runtime_error("the test server did not report its port");
        }
        m_port = m_process.readLine().trimmed().toInt();
        m_scheme = kind;
    }
    ~TestPeer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    int port() const { return m_port; }
    // The address of a file the server serves.
    QString url(const QString& name = {}) const {
        return QStringLiteral("%1://127.0.0.1:%2/%3").arg(m_scheme).arg(m_port).arg(name);
    }

private:
    QProcess m_process;
    QString m_scheme;
    int m_port = 0;
};

} // namespace tavistra::test

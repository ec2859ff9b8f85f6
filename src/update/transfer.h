#pragma once

// Fetches one file of an update into a local file: over HTTP, HTTPS or FTP with libcurl, or by copying
// from a folder for "file://" locations. The file is written under a temporary name beside its place
// and renamed only when complete; a broken connection resumes where it stopped (or restarts when the
// server cannot resume); a cancel or a failure leaves no partial file behind.

#include "update/updatesettings.h"

#include <QString>
#include <QUrl>

namespace tavistra {

class UpdateLog;

struct TransferOptions {
    QString userName; // FTP login, HTTP authentication
    QString password;
    // atPreconfig: the system's configuration (the http_proxy, https_proxy, ftp_proxy, all_proxy and
    // no_proxy variables); atDirect: no proxy at all; atUseProxy: `proxy`, except for the hosts of
    // `proxyBypass`.
    TvrAccessType access = TvrAccessType::atPreconfig;
    QString proxy;       // "host:port"
    QString proxyBypass; // host names, domains or addresses, separated by ",", ";" or blanks
    QString proxyUserName;
    QString proxyPassword;
    // Certificates trusted besides the system's own (a PEM file); certificates are always verified.
    QString caFile;
    qint64 knownSize = 0; // 0: as the server says
    // The most a download may bring (0: no limit): more is refused as TooLarge and nothing is kept.
    qint64 sizeLimit = 0;
    int connectTimeoutSeconds = 20;
    // A connection slower than lowSpeedBytesPerSecond for stallTimeoutSeconds counts as lost; a line
    // that trickles a byte now and then is no better than one that delivers nothing.
    int stallTimeoutSeconds = 30;
    int lowSpeedBytesPerSecond = 256;
    int deadlineSeconds = 1800; // the whole download, every resumed attempt included
    int resumeAttempts = 3;     // how often a broken transfer is taken up again
};

enum class TransferError {
    None,
    Cancelled,
    HostUnreachable,
    NotFound,
    LoginDenied,
    ConnectionLost,
    Certificate,
    LocalFile,
    TooLarge,   // more than the size limit
    Redirected, // the server answered with another address, which is not followed
    NotRegularFile,
    Other
};

struct TransferResult {
    TransferError error = TransferError::None;
    QString detail; // the library's or the system's words

    bool ok() const { return error == TransferError::None; }
};

// What a transfer reports while it runs. Both are called between blocks, so a window can repaint.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;
    virtual void progress(qint64 received, qint64 total) = 0;
    // True stops the transfer (a window asks first when it should).
    virtual bool stopRequested() = 0;
};

// The connection part of the options (access type, proxy and its bypass list, proxy login) from the
// update settings.
void applyConnection(const TzvVantrel& settings, TransferOptions& options);

// A bypass list as libcurl reads it: entries separated by ","; "<local>" stands for this computer.
QString noProxyList(const QString& bypass);

// The name a download is written to until it is complete.
QString partialPath(const QString& localPath);

// Fetches `source` into `localPath` (replacing it). Schemes: http, https, ftp, file.
TransferResult download(const QUrl& source, const QString& localPath, const TransferOptions& options,
                        TransferObserver& observer, const UpdateLog& log);

// The default certificate file for transfers: CURL_CA_BUNDLE when set, as for the curl command.
QString defaultCaFile();

} // namespace tavistra

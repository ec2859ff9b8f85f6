/*
 * Brings one file from a URL to a local path. download() picks copyLocal() for file URLs and
 * fetch() for the rest. Both write only to the name given by partialPath(), and download() alone
 * renames that to the final name, or removes it and logs the failure. fetch() runs one libcurl
 * request per attempt. The callbacks writeBlock() and reportProgress() share a Request with it,
 * through which they say why they stopped a transfer. Connection options are filled in beforehand,
 * the proxy part by applyConnection().
 */
#include "update/transfer.h"

#include "support/programversion.h"
#include "update/updatelog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <curl/curl.h>
#include <memory>

namespace tavistra {

namespace {

// Also the interval at which copyLocal() reports progress and asks about a stop: once per block.
constexpr qint64 kCopyBlock = 49152;

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

// Replaces `target` by `partial` in one step.
bool renameIntoPlace(const QString& partial, const QString& target) {
    // QFile::rename() refuses an existing target, whereas POSIX rename() replaces it, so an older
    // download gives way without a moment in which neither file is there.
    return std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) == 0;
}

// mkpath() also succeeds when the folder already exists, so repeated downloads into one folder
// pass.
bool makeParentFolder(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

// One request: what it writes and how far it got.
struct Request {
    // Both pointers are borrowed from fetch(), which keeps the objects alive for the whole
    // request.
    QFile* file = nullptr;
    TransferObserver* observer = nullptr;
    qint64 offset = 0; // bytes already in the file when this request started
    // When above 0 it is the total shown in progress, ahead of the server's figure.
    qint64 knownSize = 0;
    qint64 sizeLimit = 0;
    // The two flags are set inside the callbacks and read by fetch() afterwards, because libcurl's
    // code tells only that a callback gave up.
    bool stopped = false;
    bool tooLarge = false;
};

// A size equal to the limit still passes: with limit 1000, 1000 is accepted and 1001 refused. A
// limit of 0 or less means none.
bool beyondLimit(qint64 size, qint64 limit) {
    return limit > 0 && size > limit;
}

// Returning a count other than the one handed in makes libcurl end the transfer with
// CURLE_WRITE_ERROR. That happens for a failed write and for an oversized file alike; tooLarge
// tells them apart. The position includes bytes from earlier attempts, so the limit holds for the
// whole file and not per request.
size_t writeBlock(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<Request*>(user);
    const qint64 bytes = static_cast<qint64>(size * count);
    // A server that sends more than it may is cut off here, whatever length it announced.
    if (beyondLimit(request->file->pos() + bytes, request->sizeLimit)) {
        request->tooLarge = true;
        return 0;
    }
    return request->file->write(data, bytes) == bytes ? size * count : 0;
}

// libcurl counts only the current request, so the resume offset is added to both figures. With
// offset 1000, 200 received of 500 and no known size, the observer gets 1200 of 1500. A total of 0
// means the size is unknown.
int reportProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* request = static_cast<Request*>(user);
    const qint64 whole = request->knownSize > 0 ? request->knownSize
                         : total > 0            ? request->offset + total
                                                : 0;
    request->observer->progress(request->offset + received, whole);
    if (request->observer->stopRequested()) {
        request->stopped = true;
        // Any such nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK.
        return 1;
    }
    return 0;
}

// The choice made here also steers fetch(): ConnectionLost is the one result that leads to another
// attempt. Moving a code into or out of that group changes what is retried, not just what is
// reported.
TransferError classify(CURLcode code, long status) {
    switch (code) {
    case CURLE_OK:
        return TransferError::None;
    case CURLE_ABORTED_BY_CALLBACK:
        return TransferError::Cancelled;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return TransferError::HostUnreachable;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return TransferError::NotFound;
    case CURLE_LOGIN_DENIED:
        return TransferError::LoginDenied;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return TransferError::Certificate;
    case CURLE_WRITE_ERROR:
        return TransferError::LocalFile;
    case CURLE_FILESIZE_EXCEEDED:
        return TransferError::TooLarge;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
        return TransferError::ConnectionLost;
    case CURLE_HTTP_RETURNED_ERROR:
        // Reached for statuses of 400 and above, since newRequest() sets CURLOPT_FAILONERROR.
        // Redirects come back as CURLE_OK and are sorted out in fetch().
        if (status == 404 || status == 410)
            return TransferError::NotFound;
        if (status == 401 || status == 403 || status == 407)
            return TransferError::LoginDenied;
        return TransferError::Other;
    case CURLE_FTP_COULDNT_RETR_FILE:
        return TransferError::NotFound;
    default:
        return TransferError::Other;
    }
}

// An empty text leaves the option unset, so libcurl's own default stays in force.
void setText(CURL* curl, CURLoption option, const QString& text) {
    if (!text.isEmpty())
        curl_easy_setopt(curl, option, text.toUtf8().constData()); // libcurl copies strings
}

void setProxy(CURL* curl, const TransferOptions& options) {
    switch (options.access) {
    case TvrAccessType::atPreconfig:
        return; // libcurl reads the *_proxy variables itself
    case TvrAccessType::atDirect:
        curl_easy_setopt(curl, CURLOPT_PROXY, ""); // also past the *_proxy variables
        return;
    case TvrAccessType::atUseProxy:
        curl_easy_setopt(curl, CURLOPT_PROXY, options.proxy.toUtf8().constData());
        // Set even when the list is empty, because an unset option would let libcurl fall back on
        // the no_proxy variable.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxyList(options.proxyBypass).toUtf8().constData());
        setText(curl, CURLOPT_PROXYUSERNAME, options.proxyUserName);
        setText(curl, CURLOPT_PROXYPASSWORD, options.proxyPassword);
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
        return;
    }
}

// The handle keeps the addresses of `request` and `errorText`, so both must outlive it.
// `errorText` needs room for CURL_ERROR_SIZE bytes. The offset must be set in `request` before the
// call, as the size limit and resume position are derived from it.
CurlHandle newRequest(const QUrl& source, const TransferOptions& options, Request& request, char* errorText,
                      const QDeadlineTimer& deadline) {
    CurlHandle curl(curl_easy_init());
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, source.toString(QUrl::FullyEncoded).toUtf8().constData());
    // Another scheme fails inside libcurl and ends up as TransferError::Other.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(c, CURLOPT_USERAGENT,
                     (QStringLiteral("Tavistra/") + programVersion()).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Certificates are always checked; a certificate file only adds to what is trusted.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    setText(c, CURLOPT_CAINFO, options.caFile);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutSeconds));
    // At least 1, because 0 would switch the low-speed check off.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(std::max(options.lowSpeedBytesPerSecond, 1)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTimeoutSeconds));
    // Each attempt gets only the time still left: with 1800 s allowed and 600 s used, 1200000 ms.
    // The minimum of 1 matters because libcurl takes 0 as no timeout.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<qint64>(deadline.remainingTime(), 1)));
    // Lets libcurl refuse by the announced length, which on a resumed request covers just the
    // rest: limit 1000 and offset 600 leave 400. The minimum of 1 avoids 0, which would mean no
    // limit. writeBlock() still counts what really arrives.
    if (options.sizeLimit > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::max<qint64>(options.sizeLimit - request.offset, 1)));
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L); // passive FTP
    if (!options.userName.isEmpty()) {
        setText(c, CURLOPT_USERNAME, options.userName);
        setText(c, CURLOPT_PASSWORD, options.password);
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }
    setProxy(c, options);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &request);
    if (request.offset > 0)
        curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(request.offset));
    return curl;
}

// A cancel is the user's own doing and leaves no line; other failures get a general line followed
// by the detail text.
void logFailure(const UpdateLog& log, const QUrl& source, const TransferResult& result) {
    switch (result.error) {
    case TransferError::HostUnreachable:
        log.line(QStringLiteral("Failed to connect to resource."));
        break;
    case TransferError::ConnectionLost:
        log.line(QStringLiteral("Connection lost downloading file: ") + source.fileName());
        break;
    case TransferError::Cancelled:
        return;
    default:
        log.line(QStringLiteral("INet download terminated due to error."));
        break;
    }
    log.line(QStringLiteral("Error information: ") + result.detail);
}

QString sizeLimitText(qint64 limit) {
    return QStringLiteral("The file is larger than the %1 bytes it may have.").arg(limit);
}

// The answer of an HTTP server that sends the request elsewhere: redirects are not followed, so that
// updates come only from the address set, and are named for what they are.
bool isRedirect(const QUrl& source, long status) {
    // The scheme is tested because FTP has reply codes in the 300s too, such as 350, that are no
    // redirects. The prefix "http" covers https as well.
    return source.scheme().startsWith(QLatin1String("http"), Qt::CaseInsensitive) && status >= 300 &&
           status < 400;
}

// The address belongs to the curl handle, so it is copied into the detail text while the handle
// still exists. Without a Location header it stays null and "?" is shown.
TransferResult redirected(CURL* curl, long status) {
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    return {TransferError::Redirected,
            QStringLiteral("The server answered %1 and sends the request to %2.")
                .arg(status)
                .arg(location ? QString::fromUtf8(location) : QStringLiteral("?"))};
}

// One network transfer, taken up again after a broken connection, all within the deadline.
TransferResult fetch(const QUrl& source, const QString& partial, const TransferOptions& options,
                     TransferObserver& observer) {
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {TransferError::LocalFile, file.errorString()};
    const QDeadlineTimer deadline(std::chrono::seconds(options.deadlineSeconds));
    TransferResult result;
    // The first try is not counted as a resume: resumeAttempts 3 allows up to four requests. A
    // restart from zero uses up one of them too.
    for (int attempt = 0; attempt <= options.resumeAttempts && !deadline.hasExpired(); ++attempt) {
        // Flushed first so that the size taken as offset covers every byte written. After a break
        // at 600 bytes the next request asks for byte 600 onwards, and the file position is
        // already there to append.
        file.flush();
        Request request{&file, &observer, file.size(), options.knownSize, options.sizeLimit};
        char errorText[CURL_ERROR_SIZE] = {};
        CurlHandle curl = newRequest(source, options, request, errorText, deadline);
        const CURLcode code = curl_easy_perform(curl.get());
        if (code == CURLE_RANGE_ERROR || code == CURLE_BAD_DOWNLOAD_RESUME) {
            // The server cannot resume: start the file again. What broke the transfer stays the reason
            // given, should no attempt be left.
            file.resize(0);
            // resize() does not move the position back; without the seek the next bytes would land
            // behind a gap.
            file.seek(0);
            continue;
        }
        long status = 0;
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
        result = {classify(code, status),
                  errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code))};
        // The order matters: the flags set by the callbacks override the code's classification,
        // and a redirect is looked for only if the result is still a success.
        if (request.stopped)
            result.error = TransferError::Cancelled;
        if (request.tooLarge || result.error == TransferError::TooLarge)
            result = {TransferError::TooLarge, sizeLimitText(options.sizeLimit)};
        if (result.ok() && isRedirect(source, status))
            result = redirected(curl.get(), status);
        // Success and lasting errors end the loop here; only a lost connection goes round again
        // with what is already in the file.
        if (result.error != TransferError::ConnectionLost)
            break;
    }
    file.close();
    return result;
}

// A file copied in blocks, with progress and cancel. Only a regular file is read: a device would give
// bytes without end and a pipe might never give any.
TransferResult copyLocal(const QString& sourcePath, const QString& partial, qint64 sizeLimit,
                         TransferObserver& observer) {
    QFile source(sourcePath);
    // Early returns may leave a partial file; download() removes it.
    if (!source.exists())
        return {TransferError::NotFound, sourcePath};
    if (!QFileInfo(sourcePath).isFile())
        return {TransferError::NotRegularFile, sourcePath};
    if (!source.open(QIODevice::ReadOnly))
        return {TransferError::Other, source.errorString()};
    QFile target(partial);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {TransferError::LocalFile, target.errorString()};
    const qint64 size = source.size();
    qint64 copied = 0;
    for (;;) {
        const QByteArray block = source.read(kCopyBlock);
        // An empty block means either the end or a read error, so the error state decides.
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return {TransferError::Other, source.errorString()};
        if (target.write(block) != block.size())
            return {TransferError::LocalFile, target.errorString()};
        copied += block.size();
        if (beyondLimit(copied, sizeLimit))
            return {TransferError::TooLarge, sizeLimitText(sizeLimit)};
        observer.progress(copied, size);
        if (observer.stopRequested())
            return {TransferError::Cancelled, {}};
        // A short block marks the end. A file of 98304 bytes gives two full blocks and then an
        // empty one, which writes nothing and ends the loop.
        if (block.size() < kCopyBlock)
            break;
    }
    // Writes are buffered, so a full disk may show only now; unchecked, a cut-off file would be
    // renamed into place.
    if (!target.flush())
        return {TransferError::LocalFile, target.errorString()};
    return {};
}

} // namespace

// Only the proxy fields are touched; login, limits and timeouts keep their values. Server "cache"
// and port 8080 give "cache:8080". With no server named the text is just ":8080", which setProxy()
// does not read for a direct connection.
void applyConnection(const TzvVantrel& settings, TransferOptions& options) {
    options.access = settings.AccessType;
    // Without a proxy server named there is nothing to go through: the connection is direct.
    if (options.access == TvrAccessType::atUseProxy && settings.ProxyServer.trimmed().isEmpty())
        options.access = TvrAccessType::atDirect;
    options.proxy = settings.ProxyServer.trimmed() + QLatin1Char(':') + QString::number(settings.ProxyPort);
    options.proxyBypass = settings.ProxyBypass;
    options.proxyUserName = settings.ProxyUsername;
    options.proxyPassword = settings.ProxyPassword;
}

QString noProxyList(const QString& bypass) {
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    QStringList hosts;
    for (const QString& entry : bypass.split(separators, Qt::SkipEmptyParts)) {
        if (entry.compare(QLatin1String("<local>"), Qt::CaseInsensitive) == 0)
            hosts << QStringLiteral("localhost") << QStringLiteral("127.0.0.1") << QStringLiteral("::1");
        else
            hosts << entry;
    }
    hosts.removeDuplicates();
    return hosts.join(QLatin1Char(','));
}

// Staying in the target's folder keeps both names on one file system, which the rename in
// download() depends on.
QString partialPath(const QString& localPath) {
    return localPath + QStringLiteral(".part");
}

// Empty when the variable is unset; as caFile that leaves libcurl's default certificates in use.
QString defaultCaFile() {
    return qEnvironmentVariable("CURL_CA_BUNDLE");
}

TransferResult download(const QUrl& source, const QString& localPath, const TransferOptions& options,
                        TransferObserver& observer, const UpdateLog& log) {
    // Initialised once per process, at the first call; later calls reuse the outcome. A failure
    // blocks network transfers only, as local files are handled before it is checked.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    const QString partial = partialPath(localPath);
    if (!makeParentFolder(localPath))
        return {TransferError::LocalFile, QStringLiteral("Cannot create the folder of ") + localPath};
    TransferResult result;
    if (source.isLocalFile())
        result = copyLocal(source.toLocalFile(), partial, options.sizeLimit, observer);
    else if (!curlReady)
        result = {TransferError::Other, QStringLiteral("The internet library could not be started.")};
    else
        result = fetch(source, partial, options, observer);
    // Until this succeeds an older file at localPath is untouched. A failed rename is treated like
    // a failed transfer: the partial file goes and the reason is logged.
    if (result.ok() && !renameIntoPlace(partial, localPath))
        result = {TransferError::LocalFile, QStringLiteral("Cannot rename the download to ") + localPath};
    if (!result.ok()) {
        QFile::remove(partial);
        logFailure(log, source, result);
    }
    return result;
}

} // namespace tavistra

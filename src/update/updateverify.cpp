/*
 * Signs and verifies update descriptions with Ed25519 and compares downloaded files with the
 * digests a description lists. `DescriptionSignature` reads a PEM key once and keeps its raw
 * bytes, from which each `verify` call builds a new OpenSSL key. `digestsOf` and
 * `checkDownloadedFile` pass file names through the same `safeRelativePath` call, so the map's
 * keys and the lookup agree. An unusable key, digest line or file throws `Error`, while a wrong
 * signature comes back as false and a mismatched file as a text with the reason.
 */
#include "update/updateverify.h"

#include "support/error.h"
#include "update/updatedescription.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace tavistra {

namespace {

// Ed25519 fixes both sizes: 32 bytes for a raw public key, 64 for a signature.
constexpr size_t kKeySize = 32;
constexpr size_t kSignatureSize = 64;

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

Key readKey(const QByteArray& pem, bool isPrivate) {
    // The BIO reads from the bytes of `pem` without copying them, so `pem` has to outlive it.
    std::unique_ptr<BIO, BioDeleter> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    Key key(isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                      : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A PEM text can parse well and still hold another kind of key, such as RSA, so the key's type
    // is compared too.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        throw Error(isPrivate ? QStringLiteral("The signing key is not an Ed25519 private key.")
                              : QStringLiteral("The update key is not an Ed25519 public key."));
    return key;
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

QString signatureFileName(const QString& descriptionFileName) {
    return descriptionFileName + QStringLiteral(".sig");
}

QByteArray releasePublicKey() {
#ifdef TAVISTRA_UPDATE_PUBLIC_KEY
    // The macro must be a string literal with only the base64 body: the compiler joins it to the
    // PEM header and footer here.
    return QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\n" TAVISTRA_UPDATE_PUBLIC_KEY
                             "\n-----END PUBLIC KEY-----\n");
#else
    return QByteArrayLiteral("-----BEGIN PUBLIC KEY-----\n"
                             "MCowBQYDK2VwAyEAqdHfhQn5naBVL1lnrv5kwqdY6ujesYFJtNAgZ4c5dGM=\n"
                             "-----END PUBLIC KEY-----\n");
#endif
}

DescriptionSignature::DescriptionSignature(const QByteArray& publicKeyPem) {
    const Key key = readKey(publicKeyPem, false);
    size_t size = kKeySize;
    m_rawKey.resize(kKeySize);
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(m_rawKey.data()), &size);
}

bool DescriptionSignature::verify(const QByteArray& description, const QByteArray& signatureText) const {
    const QByteArray signature = QByteArray::fromBase64(signatureText.trimmed());
    // `fromBase64` skips characters it does not know instead of failing, so the length is what
    // turns away an empty or cut text. OpenSSL is told to read 64 bytes below, which this check
    // guarantees.
    if (signature.size() != static_cast<qsizetype>(kSignatureSize))
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(m_rawKey), kKeySize));
    const Context context(EVP_MD_CTX_new());
    // OpenSSL reports a wrong signature or an error with values other than 1, some of them
    // negative, hence the comparison with 1. No digest is named because Ed25519 does its own
    // hashing, and it takes the whole description in one call.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), bytes(signature), kSignatureSize, bytes(description),
                            static_cast<size_t>(description.size())) == 1;
}

QByteArray signDescription(const QByteArray& description, const QByteArray& privateKeyPem) {
    const Key key = readKey(privateKeyPem, true);
    const Context context(EVP_MD_CTX_new());
    QByteArray signature(static_cast<qsizetype>(kSignatureSize), '\0');
    size_t size = kSignatureSize;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       bytes(description), static_cast<size_t>(description.size())) != 1)
        throw Error(QStringLiteral("The description could not be signed."));
    // The 64 bytes become 88 base64 characters and a line end, which `verify` trims off again.
    return signature.toBase64() + '\n';
}

QByteArray sha256OfFile(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw Error(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    return hash.result().toHex();
}

std::map<QString, QByteArray> digestsOf(const QString& securityCode) {
    // Group 1 is the digest, group 2 the name; the optional "*" is sha256sum's mark for binary
    // mode and does not become part of the name.
    static const QRegularExpression entry(QStringLiteral("^([0-9A-Fa-f]{64})\\s+\\*?(.+)$"));
    std::map<QString, QByteArray> digests;
    for (const QString& part : securityCode.split(QRegularExpression(QStringLiteral("[\\r\\n;]")))) {
        const QString line = part.trimmed();
        // A line ending in CR LF is split twice and leaves an empty part between, which is no
        // error.
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            throw Error(
                QStringLiteral("The update description's digest list cannot be read: \"%1\"").arg(line));
        // The digest is lowered because `sha256OfFile` returns lower case and the two are compared
        // byte by byte. If a name occurs twice, the later line wins.
        digests[safeRelativePath(match.captured(2).trimmed(), QStringLiteral("file name"))] =
            match.captured(1).toLatin1().toLower();
    }
    return digests;
}

QString checkDownloadedFile(const QString& path, const QString& fileName, qint64 expectedSize,
                            const std::map<QString, QByteArray>& digests) {
    const auto digest = digests.find(safeRelativePath(fileName.trimmed(), QStringLiteral("file name")));
    if (digest == digests.end())
        return QStringLiteral("The update description names no SHA-256 digest for %1.").arg(fileName);
    const qint64 size = QFileInfo(path).size();
    // The size is compared first because it needs no reading of the file. An expected size of 0 or
    // less skips this test, and the digest alone decides.
    if (expectedSize > 0 && size != expectedSize)
        return QStringLiteral("Size check failed: %1 has %2 bytes, the update description says %3.")
            .arg(fileName, QString::number(size), QString::number(expectedSize));
    if (sha256OfFile(path) != digest->second)
        return QStringLiteral("Digest check failed: %1 does not match its SHA-256 digest in the update "
                              "description.")
            .arg(fileName);
    return {};
}

} // namespace tavistra

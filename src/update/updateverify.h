#pragma once

// Checks that what an update brings is what its maker published: the description carries an Ed25519
// signature in a file beside it, and names the SHA-256 digest of every file in `SecurityCode`.

#include <QByteArray>
#include <QString>
#include <map>

namespace tavistra {

class TvrServer;

// The signature file published beside a description ("update_01.inf.sig").
QString signatureFileName(const QString& descriptionFileName);

// The built-in key that release descriptions are signed with (PEM).
QByteArray releasePublicKey();

// Verifies descriptions against one public key (PEM, Ed25519).
class DescriptionSignature {
public:
    // Throws Error when the key is not an Ed25519 public key.
    explicit DescriptionSignature(const QByteArray& publicKeyPem);
    // True when `signatureText` (base64, as the signature file holds it) signs exactly `description`.
    bool verify(const QByteArray& description, const QByteArray& signatureText) const;

private:
    QByteArray m_rawKey; // the 32 bytes of the public key
};

// Signs a description with a private key (PEM, Ed25519); returns the signature file's content.
// Throws Error when the key cannot be used.
QByteArray signDescription(const QByteArray& description, const QByteArray& privateKeyPem);

// The lower-case hexadecimal SHA-256 of a file. Throws Error when it cannot be read.
QByteArray sha256OfFile(const QString& path);

// The digests named in `SecurityCode`: one file per line (or separated by ";"), written as
// "<64 hex digits>  <FileName>" like the sha256sum command's output. Names use "/" separators.
// Throws Error for a line that is not of that form.
std::map<QString, QByteArray> digestsOf(const QString& securityCode);

// Why a downloaded file may not be installed; empty when it is the one published.
QString checkDownloadedFile(const QString& path, const QString& fileName, qint64 expectedSize,
                            const std::map<QString, QByteArray>& digests);

} // namespace tavistra

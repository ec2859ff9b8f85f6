/*
 * Covers the checks an update passes before it is installed: the signature over its description,
 * the size and digest of a downloaded file, and the ordering of version strings. Signatures are
 * made with a test key and checked against its public half, both read from the fixtures folder.
 * The tests share no state, so they can run in any order.
 */
#include "support/error.h"
#include "update/updateverify.h"
#include "update/versioncompare.h"
#include "updatefixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

QByteArray fixture(const QString& name) {
    return readBytes(fixturesDir() + QStringLiteral("/update/") + name);
}

TEST(DescriptionSignatureTest, AcceptsOnlyTheSignedBytes) {
    // The literal operator is given the length, so both trailing zero bytes stay part of the
    // signed data.
    const QByteArray description = "TPF0\tTvrServer\x07vrServer1\x00\x00"_qba;
    const QByteArray signature = signDescription(description, fixture("test_signing_key.pem"));
    const DescriptionSignature checker(fixture("test_public_key.pem"));
    EXPECT_TRUE(checker.verify(description, signature));
    QByteArray tampered = description;
    // Index 5 is the T after the tab, so a single changed byte with the length kept must break the
    // signature.
    tampered[5] = 'U';
    EXPECT_FALSE(checker.verify(tampered, signature));
    EXPECT_FALSE(checker.verify(description, QByteArray()));
    EXPECT_FALSE(checker.verify(description, "not base64 at all"));
    // A signature by another key (the release key's holder is not the test key's).
    EXPECT_FALSE(DescriptionSignature(releasePublicKey()).verify(description, signature));
    // A bad signature gives false, but a key that cannot be used throws, here and when signing
    // with a public key.
    EXPECT_THROW(DescriptionSignature("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"), Error);
    EXPECT_THROW(signDescription(description, fixture("test_public_key.pem")), Error);
}

TEST(DescriptionSignatureTest, TheReleaseScriptSignsWhatTheProgramAccepts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("update_01.inf");
    writeBytes(path, "a description of a release\n");
    QProcess script;
    script.start(QStringLiteral(TAVISTRA_SOURCE_DIR "/scripts/sign-update"),
                 {path, fixturesDir() + "/update/test_signing_key.pem"});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_TRUE(DescriptionSignature(fixture("test_public_key.pem"))
                    .verify("a description of a release\n", readBytes(path + ".sig")));
}

TEST(DownloadCheckTest, SizeAndDigestMustMatchTheDescription) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tavistra");
    writeBytes(path, "abc");
    const QString abc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Upper-case hex, CRLF, the asterisk and the backslash must all be accepted; the path is then
    // looked up with a forward slash.
    const auto digests =
        digestsOf(abc.toUpper() + "  tavistra\r\n" + QString(64, '0') + " *Templates\\a.xml");
    EXPECT_EQ(digests.at("Templates/a.xml"), QByteArray(64, '0'));
    EXPECT_EQ(checkDownloadedFile(path, "tavistra", 3, digests), QString());
    EXPECT_EQ(checkDownloadedFile(path, " tavistra ", 0, digests), QString()); // size unknown: digest only
    // The file has 3 bytes, so 4 fails on size although its digest matches; the next case has the
    // right size and fails on the digest.
    EXPECT_TRUE(checkDownloadedFile(path, "tavistra", 4, digests).startsWith("Size check failed"));
    EXPECT_TRUE(checkDownloadedFile(path, "Templates/a.xml", 3, digests).startsWith("Digest check failed"));
    EXPECT_TRUE(checkDownloadedFile(path, "other", 3, digests).contains("no SHA-256 digest"));
    EXPECT_THROW(digestsOf("123  tavistra"), Error);
    EXPECT_THROW(digestsOf(abc + "  ../tavistra"), Error);
}

TEST(VersionCompareTest, NumbersByValueTextByCharacters) {
    struct Case {
        const char* offered;
        const char* installed;
        int sign;
    } cases[] = {
        {"1.16.1", "1.16", 1},
        {"1.16", "1.16.0.0", 0},
        {"1.9", "1.16", -1},
        {"1.16b", "1.16a", 1},
        {"1.16.0.0.9", "1.16", 0}, // a fifth part does not count
        {"2008-05-01 00:00:00", "2008-02-08 23:05:32", 1},
        {"2008-02-08 23:05:32", "2008-02-08 23:05:32", 0},
    };
    for (const Case& c : cases) {
        const int order = compareVersions(c.offered, c.installed);
        // Only the sign of the result counts: an order of 5 gives 1 - 0 = 1, and -3 gives 0 - 1 =
        // -1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.offered << " vs " << c.installed;
    }
}

} // namespace

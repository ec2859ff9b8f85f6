/*
 * Runs `update sign` and `update check` as separate processes and judges them by exit code,
 * messages and the files they leave. Signing is verified in the test's own process with the public
 * half of the test key. Checking runs against a local HTTP peer that serves a description signed
 * with that test key, which the program must refuse.
 */
#include "../update/updatefixture.h"
#include "clirunner.h"

#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

CliRun cli(const QStringList& arguments) {
    return CliRunner().run(arguments);
}

TEST(UpdateCliTest, SignWritesWhatTheCheckerAccepts) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("update_01.inf"), "a description");
    const CliRun run = cli(
        {"update", "sign", dir.filePath("update_01.inf"), fixturesDir() + "/update/test_signing_key.pem"});
    ASSERT_EQ(run.exitCode, 0) << run.errText().toStdString();
    // The signature lies beside the description, under the same name with ".sig" added.
    EXPECT_TRUE(DescriptionSignature(readBytes(fixturesDir() + "/update/test_public_key.pem"))
                    .verify("a description", readBytes(dir.filePath("update_01.inf.sig"))));
    // A public key cannot sign, so the command has to fail.
    EXPECT_EQ(
        cli({"update", "sign", dir.filePath("update_01.inf"), fixturesDir() + "/update/test_public_key.pem"})
            .exitCode,
        1);
}

TEST(UpdateCliTest, CheckTrustsOnlyTheBuiltInKeyAndNeedsALocation) {
    UpdateFixture fixture;
    TestPeer peer("http", fixture.served);
    // The peer has to exist before this, because the description contains its address.
    fixture.publish(fixture.description(peer.url("files/"))); // signed with the test key, not the release key
    const CliRun refused = cli({"update", "check", "--url", peer.url()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.errText().trimmed(),
              "Signature check failed: the signature of the update description is not "
              "valid. Nothing was installed.");

    // The check's download folder goes, whatever the outcome.
    QTemporaryDir temporary;
    // cli() gives no access to its runner, and this run needs a TMPDIR of its own so that anything
    // left behind can be seen.
    CliRunner runner;
    runner.setVariable("TMPDIR", temporary.path());
    EXPECT_EQ(runner.run({"update", "check", "--url", peer.url()}).exitCode, 1);
    EXPECT_TRUE(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(", ").toStdString();

    const CliRun unset = cli({"update", "check"});
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_EQ(unset.errText().trimmed(), "No update location is set. Set one in Preferences.");
}

} // namespace

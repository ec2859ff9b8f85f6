/*
 * Checks the update location for a newer version and signs a release description, both from the
 * command line. The check combines the stored preferences with the command's option, fetches the
 * description through UpdateCheck and reports the result as text and as exit code. Signing reads
 * the description and the key and writes the signature to a separate file. Both commands report
 * failure by throwing Error.
 */
#include "cli/update_commands.h"

#include "store/mainvalues.h"
#include "support/error.h"
#include "support/nodesktop.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "update/transfer.h"
#include "update/updatecheck.h"
#include "update/updatesettings.h"
#include "update/updateverify.h"

#include <QFile>

namespace tavistra::cli {

namespace {

constexpr int kNewerVersion = 10;

// A check from the command line asks nobody and never waits.
class Unattended : public Prompter, public Pacer {
public:
    // A plain notice is acknowledged; a question with any other buttons gets No, so nothing that
    // needs consent goes ahead.
    PromptAnswer show(const PromptMessage& message) override {
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::No;
    }
    void pause(int) override {}
    void processEvents() override {}
};

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

const QCommandLineOption
    kUrl(QStringLiteral("url"),
         QStringLiteral("the update location to ask instead of the one set in Preferences"),
         QStringLiteral("URL"));

} // namespace

UpdateCheckCommand::UpdateCheckCommand()
    : Subcommand(QStringLiteral("update check"),
                 QStringLiteral("which version the update location offers against the installed one"),
                 {{}, {{{kUrl}}}}) {}

int UpdateCheckCommand::run(const QCommandLineParser& parser, Io& io) const {
    TzvWinRestore stored; // what Preferences keeps: the location and the connection
    setupMainWindowValues(stored);
    stored.restore(nullptr);
    UpdateEnvironment environment;
    // A given --url wins over the stored location even when it is empty: that ends in the error
    // below and does not fall back to Preferences.
    environment.location = parser.isSet(kUrl) ? parser.value(kUrl) : storedUpdateLocation(stored.AppValues);
    if (environment.location.isEmpty())
        throw Error(QStringLiteral("No update location is set. Set one in Preferences."));
    environment.folders = UpdateFolders::current();
    environment.publicKey = releasePublicKey();
    environment.caFile = defaultCaFile();
    TzvVantrel settings = TzvVantrel::forProgram();
    applyStoredSettings(settings, stored.AppValues);
    // Set after the stored settings are applied, so the flag is off here whatever they contain.
    settings.LogFile = false;
    Unattended nobody;
    NoDesktop noDesktop;
    // The same object is passed twice, once as the Prompter and once as the Pacer.
    UpdateCheck update(settings, environment, nobody, noDesktop, nobody);
    try {
        update.fetchDescription();
    } catch (const UpdateFailure& failure) {
        // Turned into Error, the type the missing location above is reported with too.
        throw Error(failure.message);
    }
    const bool newer = update.offersNewerVersion();
    io.out << "Offered: " << update.offeredVersion() << "\n"
           << "Installed: " << update.installedVersion() << "\n"
           << (newer ? "A newer version is available.\n" : "Up to date.\n");
    return newer ? kNewerVersion : 0;
}

UpdateSign::UpdateSign()
    : Subcommand(QStringLiteral("update sign"), QStringLiteral("write DESCRIPTION.sig for a release"),
                 {{{QStringLiteral("DESCRIPTION"), QStringLiteral("the update description (update_01.inf)")},
                   {QStringLiteral("KEY"), QStringLiteral("the Ed25519 private key (PEM)")}},
                  {}}) {}

int UpdateSign::run(const QCommandLineParser& parser, Io& io) const {
    const QStringList arguments = parser.positionalArguments();
    const QString description = arguments[0];
    const QString signature = signatureFileName(description);
    QFile out(signature);
    // Both files are read and the signature is made before the output is opened, because opening
    // for writing truncates: an unreadable key leaves an earlier signature file as it was.
    const QByteArray text = signDescription(readFile(description), readFile(arguments[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        throw Error(QStringLiteral("Cannot write %1: %2").arg(signature, out.errorString()));
    io.out << "Signed: " << signature << "\n";
    return 0;
}

} // namespace tavistra::cli

/*
 * Turns a finished report into an e-mail and hands it to the desktop's mail program. reportEmail
 * collects the recipient, the filled-in texts and the paths of the files, xdgEmailArguments makes
 * a command line of them, and sendReportEmail starts the program. When that is not possible, the
 * user is told why and the output folder is opened instead.
 */
#include "output/reportemail.h"

#include "output/repairlist.h"
#include "output/reportfiles.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "support/desktop.h"
#include "support/prompter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tavistra {

namespace {

const QString kMailProgram = QStringLiteral("xdg-email");
const QString kMailtoHandler = QStringLiteral("x-scheme-handler/mailto");

// One plain address: no blanks or line breaks, one "@", nothing an option parser or a header could take.
QString usableAddress(const QString& stored) {
    // The first character may not be "-", since the address goes on the command line, where it
    // could be read as an option. Both sides exclude "@", so there is exactly one.
    static const QRegularExpression address(
        QStringLiteral("^[^\\s@,;<>\"'-][^\\s@,;<>\"']*@[^\\s@,;<>\"']+$"));
    // Trimming comes before the match because $ would also accept a line break at the very end.
    const QString trimmed = stored.trimmed();
    return address.match(trimmed).hasMatch() ? trimmed : QString();
}

QString filled(QString text, const QString& address, const QString& date) {
    text.replace(kEmailAddressField, address);
    text.replace(kEmailDateField, date);
    return text;
}

} // namespace

ReportEmail reportEmail(const GeneralInfo& general, const TzvConfig& preferences,
                        const QString& reportFolder) {
    const AddressLines address = addressLines(general.siteAddress());
    // An empty second line adds no comma, so the subject does not end up with a loose ", " after
    // the street.
    const QString place =
        address.line2.isEmpty() ? address.line1 : address.line1 + QStringLiteral(", ") + address.line2;
    const QString date = general.inspectionDate();
    ReportEmail email;
    email.to = usableAddress(general.client(QStringLiteral("EmailAddress")));
    email.subject = filled(preferences.text(Pref::EmailSubject), place, date);
    email.body = filled(preferences.text(Pref::EmailBody), place, date);
    const OutputFolder output(reportFolder);
    // The first file found wins, so the RTF is attached only when there is no PDF. With neither,
    // the attachment stays empty, which sendReportEmail takes as nothing to send.
    for (const QString& name : {QStringLiteral("report.pdf"), QStringLiteral("report.rtf")}) {
        if (QFileInfo(output.filePath(name)).isFile()) {
            email.attachment = output.filePath(name);
            break;
        }
    }
    // The repair list is an extra: when it is the only file there, sendReportEmail still refuses
    // to send.
    if (const QString repairs = output.filePath(kRepairListFile); QFileInfo(repairs).isFile())
        email.repairList = repairs;
    return email;
}

QStringList xdgEmailArguments(const ReportEmail& email) {
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), email.subject,
                          QStringLiteral("--body"), email.body};
    // Each file that exists gets an --attach of its own, the report before the repair list.
    for (const QString& file : {email.attachment, email.repairList}) {
        if (!file.isEmpty())
            arguments << QStringLiteral("--attach") << file;
    }
    // The recipient goes last, as the one argument without an option name. Without a usable
    // address it is left out and the message is still handed over.
    if (!email.to.isEmpty())
        arguments << email.to;
    return arguments;
}

void sendReportEmail(const ReportEmail& email, const QString& reportFolder, Desktop& desktop,
                     Prompter& prompter) {
    if (email.attachment.isEmpty()) {
        prompter.info(kEmailCaption,
                      QStringLiteral("There is no finished report to send. Create the report (PDF or "
                                     "RTF) first."));
        return;
    }
    // xdg-email hands the message to the desktop's handler of mailto: addresses; without one it would
    // open a web browser or nothing at all, so it is asked only when a mail program is set up.
    const bool mailProgramSet = !desktop.defaultApplication(kMailtoHandler).isEmpty();
    const QString program = QStandardPaths::findExecutable(kMailProgram);
    // The start is tried only when both a mail handler and xdg-email were found. A failed start
    // falls through to the message below, just as a missing program does.
    if (mailProgramSet && !program.isEmpty() && desktop.startDetached(program, xdgEmailArguments(email)))
        return;
    const QString problem = mailProgramSet ? QStringLiteral("No e-mail program could be started.")
                                           : QStringLiteral("No e-mail program is set up on this computer.");
    prompter.info(kEmailCaption, problem + QStringLiteral(" The report folder is opened so that you can "
                                                          "attach %1 to a message yourself.")
                                               .arg(QFileInfo(email.attachment).fileName()));
    desktop.openFolder(OutputFolder(reportFolder).path());
}

} // namespace tavistra

#pragma once

// "E-mail Report to Client...": a message to the client with the finished report attached, handed to
// the desktop's mail program through xdg-email.

#include <QString>
#include <QStringList>

namespace tavistra {

class Desktop;
class GeneralInfo;
class Prompter;
class TzvConfig;

inline const QString kEmailCaption = QStringLiteral("E-mail Report");
// The fields of the two preferences' texts that are filled in.
inline const QString kEmailAddressField = QStringLiteral("%ADDRESS%");
inline const QString kEmailDateField = QStringLiteral("%DATE%");

struct ReportEmail {
    QString to;         // the client's address; empty when the general document has none usable
    QString subject;    // the `EmailSubject` preference, fields filled in
    QString body;       // the `EmailBody` preference, fields filled in
    QString attachment; // Report/report.pdf, else Report/report.rtf; empty when neither exists
    QString repairList; // Report/repairs.pdf when the repair list was made; attached with the report
};

ReportEmail reportEmail(const GeneralInfo& general, const TzvConfig& preferences,
                        const QString& reportFolder);

// The arguments of xdg-email, each passed as it is (no shell): a value can never become an option.
QStringList xdgEmailArguments(const ReportEmail& email);

// Starts the mail program with the message. Without a finished report it says so; without a mail
// program it says so and opens the report output folder, so the file can be attached by hand.
void sendReportEmail(const ReportEmail& email, const QString& reportFolder, Desktop& desktop,
                     Prompter& prompter);

} // namespace tavistra

/*
 * Books one inspection without a window. NewReport::run turns a JSON object from standard input
 * into a record, checks it, sets up the stores a ReportSession works on, books and saves the
 * report, and shares it when a team is joined. Notices and questions that arise on the way go to
 * standard error, so run itself writes only the report number to standard output.
 */
#include "cli/report_commands.h"

#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/newreport.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportsession.h"
#include "store/userdata.h"
#include "support/desktop.h"
#include "support/error.h"
#include "support/nodesktop.h"
#include "support/prompter.h"
#include "support/zvwinrestore.h"
#include "team/teambooking.h"
#include "team/teamreports.h"
#include "team/teamsettings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavistra::cli {

namespace {

using TItem = TInspections::TItem;

// Nobody answers on the command line: notices go to standard error and every question is declined.
class StreamPrompter : public Prompter {
public:
    explicit StreamPrompter(QTextStream& err) : m_err(err) {}
    PromptAnswer show(const PromptMessage& message) override {
        m_err << message.caption << ": " << message.text << "\n";
        // The answer has to suit the buttons: Ok for a plain notice, Cancel for OkCancel, and No
        // for the other sets.
        switch (message.buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::OkCancel:
            return PromptAnswer::Cancel;
        default:
            return PromptAnswer::No;
        }
    }

private:
    QTextStream& m_err;
};

// The record's fields by their names in reports.dat; absent keys stay empty.
TItem recordFromJson(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Error(QStringLiteral("The record on standard input is not valid JSON: ") +
                    parseError.errorString());
    if (!json.isObject())
        throw Error(QStringLiteral("The record on standard input must be a JSON object."));
    TItem record;
    const QJsonObject object = json.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Skipped before the type check below, so a true or false is accepted here as well as a
        // text, and ignored.
        if (it.key() == QLatin1String("Completed"))
            continue; // every booking starts as not completed
        const auto& fields = TItem::textFields();
        // Each field pairs a name with a member pointer, through which the value is stored. Keys
        // must match exactly, case included, and an unknown one is an error, so a misspelt name
        // cannot pass unnoticed.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const TItem::TextField& f) { return it.key() == f.name; });
        if (field == fields.end())
            throw Error(QStringLiteral("Unknown record field: ") + it.key());
        // null is let through and toString turns it into an empty text; a number such as 5 is
        // refused.
        if (!it.value().isString() && !it.value().isNull())
            throw Error(QStringLiteral("The record field ") + it.key() + QStringLiteral(" must be a text."));
        record.*field->member = it.value().toString();
    }
    return record;
}

QByteArray readStandardInput() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read standard input."));
    return in.readAll();
}

} // namespace

NewReport::NewReport()
    : Subcommand(QStringLiteral("new-report"),
                 QStringLiteral("book an inspection from a JSON record on standard input"), {}) {}

int NewReport::run(const QCommandLineParser&, Io& io) const {
    TItem record = recordFromJson(readStandardInput());
    // The setup dialog's checks, on the texts as given: a date or time that cannot be read counts as a
    // picker without a value.
    const QStringList problems = setupRecordProblems(record, readUserDate(record.InspectDate).has_value(),
                                                     readUserTime(record.InspectTime).has_value());
    // Every problem found is listed at once, and the command stops before the user's data is
    // loaded, so a refused record is not booked.
    if (!problems.isEmpty()) {
        for (const QString& problem : problems)
            io.err << problem << "\n";
        return 1;
    }
    finishSetupRecord(record);

    UserData data(DataFolders::standard());
    for (const QString& notice : data.load())
        io.err << notice << "\n";
    // The objects handed to the session are declared before it, so they are destroyed after it.
    ReportDocuments documents;
    TAppValues values;
    StreamPrompter prompter(io.err);
    NoDesktop desktop;
    ReportSession session(documents, data.index(), data.preferences(), data.folders(), values, prompter,
                          desktop);
    // The last number and the number source are set up before booking, since the report has its
    // number once bookNewReport is done.
    session.readLastReportNo();
    session.setNumberSource(teamNumberSource(data.folders()));
    session.bookNewReport(record);
    // The command ends as the program's exit does with Auto Save on: all eleven files are written.
    session.saveStep(true);
    // Sharing comes after the save, when the report's files have been written; its notices do not
    // change the exit code.
    if (TeamSettings::load(data.folders()).joined())
        for (const QString& notice : TeamReports(data).shareBooked(session.reportNo()))
            io.err << notice << "\n";
    io.out << session.reportNo() << "\n";
    return 0;
}

} // namespace tavistra::cli

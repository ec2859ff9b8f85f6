/*
 * Carries out the team commands on the standard data folder. Apart from setting up the tables,
 * each command first loads the folder's data through LoadedData and then hands it to TeamSync or
 * TeamReports, which do the work. Notices and progress steps go to the error stream, so the output
 * stream carries only results and the status JSON can be parsed as it is.
 */
#include "cli/team_commands.h"

#include "cli/orderedjson.h"
#include "store/datafolders.h"
#include "store/preferences.h"
#include "store/userdata.h"
#include "team/teamreports.h"
#include "team/teamsync.h"

namespace tavistra::cli {

namespace {

const Argument kUrl{QStringLiteral("URL"),
                    QStringLiteral("the team's PostgreSQL database, e.g. postgresql://server/tavistra "
                                   "(a password comes from ~/.pgpass)")};
const Argument kReportNo{QStringLiteral("REPORT_NO"), QStringLiteral("the report's number")};
const QCommandLineOption
    kInspector(QStringLiteral("inspector"),
               QStringLiteral("the name the others see (default: the Inspector preference)"),
               QStringLiteral("NAME"));
const QCommandLineOption kKeep(QStringLiteral("keep"),
                               QStringLiteral("keep this folder's files instead of taking the team's"));
const QCommandLineOption kKeepLease(QStringLiteral("keep-lease"),
                                    QStringLiteral("send the changes and keep the report checked out"));
const QCommandLineOption kYes(QStringLiteral("yes"), QStringLiteral("yes, break the lease"));

// The folder's data, loaded; its notices go to standard error.
struct LoadedData {
    // The data is constructed before the body loads it. Each run keeps this object as a local, so
    // it outlives the TeamSync or TeamReports working on it.
    explicit LoadedData(Io& io) : data(DataFolders::standard()) {
        for (const QString& notice : data.load())
            io.err << notice << "\n";
    }
    UserData data;
};

void printSteps(const QStringList& notices, Io& io) {
    for (const QString& notice : notices)
        io.err << notice << "\n";
}

// The returned function refers to io and must not be called after the run that made it has ended.
TeamSync::Progress stepPrinter(Io& io) {
    return [&io](const QString& step) {
        io.err << step << "\n";
        // The stream buffers its text; without the flush, the steps of a long run could all appear
        // at its end.
        io.err.flush();
    };
}

} // namespace

TeamInit::TeamInit()
    : Subcommand(QStringLiteral("team init"), QStringLiteral("set up a team's tables in an empty database"),
                 {{kUrl}, {}}) {}

int TeamInit::run(const QCommandLineParser& parser, Io& io) const {
    // Needs only the URL, so the data folder is not loaded here.
    io.out << TeamSync::initialize(parser.positionalArguments().constFirst()) << "\n";
    return 0;
}

TeamJoin::TeamJoin()
    : Subcommand(QStringLiteral("team join"),
                 QStringLiteral("join this data folder to a team and synchronise"),
                 {{kUrl}, {{{kInspector}}}}) {}

int TeamJoin::run(const QCommandLineParser& parser, Io& io) const {
    LoadedData loaded(io);
    // The option wins whenever it is given, even with an empty value; the preference is read only
    // without it.
    const QString inspector =
        parser.isSet(kInspector) ? parser.value(kInspector) : loaded.data.preferences().text(Pref::Inspector);
    TeamSync sync(loaded.data, stepPrinter(io));
    printSteps(sync.join(parser.positionalArguments().constFirst(), inspector), io);
    // Only the message trims the name; join receives it as given.
    io.out << "Joined the team as " << inspector.trimmed() << ".\n";
    return 0;
}

TeamStatusCommand::TeamStatusCommand()
    : Subcommand(QStringLiteral("team status"), QStringLiteral("show this folder's team as JSON"), {}) {}

int TeamStatusCommand::run(const QCommandLineParser&, Io& io) const {
    LoadedData loaded(io);
    const TeamStatus status = TeamSync(loaded.data).status();
    OrderedJson held = OrderedJson::array();
    for (const QString& reportNo : status.held)
        held.append(OrderedJson::text(reportNo));
    OrderedJson json = OrderedJson::object();
    json.add(QStringLiteral("joined"), OrderedJson::boolean(status.joined));
    json.add(QStringLiteral("server"), OrderedJson::text(status.server));
    json.add(QStringLiteral("inspector"), OrderedJson::text(status.inspector));
    // Without a valid time the key is still written, with empty text, so a script finds the same
    // keys in every status.
    json.add(
        QStringLiteral("lastSync"),
        OrderedJson::text(status.lastSync.isValid() ? status.lastSync.toString(Qt::ISODate) : QString()));
    json.add(QStringLiteral("held"), std::move(held));
    json.add(QStringLiteral("offlineNumbers"), OrderedJson::integer(status.offlineNumbers));
    io.out << json.toText() << "\n";
    return 0;
}

TeamSyncCommand::TeamSyncCommand()
    : Subcommand(
          QStringLiteral("team sync"),
          QStringLiteral("take the team's index, address book and library; send the reports held here"), {}) {
}

int TeamSyncCommand::run(const QCommandLineParser&, Io& io) const {
    LoadedData loaded(io);
    const QStringList notices = TeamSync(loaded.data, stepPrinter(io)).sync();
    printSteps(notices, io);
    io.out << "Synchronised.\n";
    // Any notice makes the exit code 1, although "Synchronised." is printed in both cases. A
    // script learns from the code that there is something to read on the error stream.
    return notices.isEmpty() ? 0 : 1;
}

TeamCheckout::TeamCheckout()
    : Subcommand(QStringLiteral("team checkout"),
                 QStringLiteral("check a report out: only this folder may change it"),
                 {{kReportNo}, {{{kKeep}}}}) {}

int TeamCheckout::run(const QCommandLineParser& parser, Io& io) const {
    LoadedData loaded(io);
    // Without --keep the false passed here asks for the team's files to be taken over this
    // folder's.
    io.out
        << TeamReports(loaded.data).checkout(parser.positionalArguments().constFirst(), parser.isSet(kKeep))
        << "\n";
    return 0;
}

TeamCheckin::TeamCheckin()
    : Subcommand(QStringLiteral("team checkin"),
                 QStringLiteral("send a checked-out report's changes and let others change it"),
                 {{kReportNo}, {{{kKeepLease}}}}) {}

int TeamCheckin::run(const QCommandLineParser& parser, Io& io) const {
    LoadedData loaded(io);
    // The TeamReports is a temporary that lasts until the end of the whole statement, so its
    // result is printed while it still exists.
    io.out << TeamReports(loaded.data, stepPrinter(io))
                  .checkin(parser.positionalArguments().constFirst(), parser.isSet(kKeepLease))
           << "\n";
    return 0;
}

TeamBreak::TeamBreak()
    : Subcommand(QStringLiteral("team break"),
                 QStringLiteral("break a report's lease: its holder can no longer send changes"),
                 {{kReportNo}, {{{kYes}}}}) {}

// Without --yes it names the holder and breaks nothing; with it, the lease is broken only when the same
// holder still has it.
int TeamBreak::run(const QCommandLineParser& parser, Io& io) const {
    LoadedData loaded(io);
    const QString reportNo = parser.positionalArguments().constFirst();
    TeamReports reports(loaded.data);
    const QString holder = reports.holderOf(reportNo);
    // An empty holder means that nobody has the report. There is nothing to break, which counts as
    // success with or without --yes.
    if (holder.isEmpty()) {
        io.out << QStringLiteral("Report %1 is not checked out.").arg(reportNo) << "\n";
        return 0;
    }
    if (!parser.isSet(kYes)) {
        // Both values go into one arg call, which fills the two places at once; with two chained
        // calls, a "%2" inside the report number would be replaced as well.
        io.err << QStringLiteral("Report %1: %2 Breaking the lease refuses that inspector's next check-in "
                                 "(their copy is kept aside). Run again with --yes to break it.")
                      .arg(reportNo, holder)
               << "\n";
        // Not 2, as the command line itself is valid, and not 0, so a script that leaves out --yes
        // notices that the lease still stands.
        return 1;
    }
    io.out << reports.breakLease(reportNo, holder) << "\n";
    return 0;
}

} // namespace tavistra::cli

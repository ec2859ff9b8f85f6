/*
 * Prints the report index as rows of text. run loads the index file, lets reportListRows choose
 * the rows for the filter, and writes each row with tabs between its cells.
 */
#include "cli/report_list.h"

#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/reportlist.h"

namespace tavistra::cli {

namespace {

const QCommandLineOption kUpcoming(QStringLiteral("upcoming"),
                                   QStringLiteral("the reports not completed (the default)"));
const QCommandLineOption kCompleted(QStringLiteral("completed"), QStringLiteral("the completed reports"));
const QCommandLineOption kAll(QStringLiteral("all"), QStringLiteral("every report"));

// A tab or line break inside a text would split a cell or a row, so each such character becomes
// one space: a CR LF pair gives two.
QString cell(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

// completed is tested before all; upcoming needs no test, since it is the result when neither is
// set.
ReportFilter filterOf(const QCommandLineParser& parser) {
    if (parser.isSet(kCompleted))
        return ReportFilter::Completed;
    if (parser.isSet(kAll))
        return ReportFilter::All;
    return ReportFilter::Upcoming;
}

} // namespace

ListReports::ListReports()
    : Subcommand(QStringLiteral("list"),
                 QStringLiteral("the report index, tab-separated, as the Home page lists it"),
                 {{}, {{{kUpcoming, kCompleted, kAll}}}}) {}

int ListReports::run(const QCommandLineParser& parser, Io& io) const {
    TInspections index;
    index.loadFromFile(DataFolders::standard().reportsFile());
    const std::vector<ReportListRow> rows = reportListRows(index, filterOf(parser));
    for (const ReportListRow& row : rows) {
        QStringList cells;
        for (const QString& text : row.texts)
            cells << cell(text);
        io.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    // An empty list is no failure: the notice goes to standard error and the exit code stays 0.
    if (rows.empty())
        io.err << reportListEmptyText() << "\n";
    return 0;
}

} // namespace tavistra::cli

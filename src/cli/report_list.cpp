#include "cli/report_list.h"

#include "store/datafolders.h"
#include "store/inspections.h"
#include "store/reportlist.h"

namespace tavistra::cli {

namespace {

QString cell(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

int list(const QStringList& arguments, Io& io) {
    ReportFilter filter = ReportFilter::Upcoming;
    if (arguments.size() > 1) {
        io.err << "Usage: tavistra-cli list [--upcoming|--completed|--all]\n";
        return 2;
    }
    if (!arguments.isEmpty()) {
        const QString& option = arguments.first();
        if (option == QLatin1String("--completed"))
            filter = ReportFilter::Completed;
        else if (option == QLatin1String("--all"))
            filter = ReportFilter::All;
        else if (option != QLatin1String("--upcoming")) {
            io.err << "Usage: tavistra-cli list [--upcoming|--completed|--all]\n";
            return 2;
        }
    }
    TInspections index;
    index.loadFromFile(DataFolders::standard().reportsFile());
    const std::vector<ReportListRow> rows = reportListRows(index, filter);
    for (const ReportListRow& row : rows) {
        QStringList cells;
        for (const QString& text : row.texts)
            cells << cell(text);
        io.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    if (rows.empty())
        io.err << reportListEmptyText() << "\n";
    return 0;
}

} // namespace

SubcommandEntry listSubcommand() {
    return {
        QStringLiteral("list [--upcoming|--completed|--all]   the report index, tab-separated, as the Home "
                       "page lists it"),
        list};
}

} // namespace tavistra::cli

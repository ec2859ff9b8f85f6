// Writes a large synthetic report folder, for benchmarks and for trying the program on big data:
//   make-synthetic-report FOLDER [--narratives N] [--checked N] [--photos N] [--length N] [--report-no
//   RPT000123]
#include "support/error.h"
#include "synthetic/syntheticreport.h"

#include <QCoreApplication>
#include <cstdio>

// The folder must come first and the flags follow in pairs. Exit code 2 means the command line was
// refused, 1 that makeSyntheticReport raised an Error, whose message goes to stderr, and 0 that
// the report was written.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr,
                     "usage: make-synthetic-report FOLDER [--narratives N] [--checked N] [--photos N] "
                     "[--length N] [--report-no NUMBER]\n");
        return 2;
    }
    tavistra::bench::SyntheticOptions options;
    // The folder is args[0], so the pairs start at 1: in FOLDER --photos 50, args[1] is the flag
    // and args[2] its value. An option not named keeps its default from SyntheticOptions, and a
    // last word without a partner is not read.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& flag = args[i];
        const QString& value = args[i + 1];
        if (flag == QLatin1String("--narratives"))
            options.narratives = value.toInt();
        else if (flag == QLatin1String("--checked"))
            options.checked = value.toInt();
        else if (flag == QLatin1String("--photos"))
            options.photos = value.toInt();
        else if (flag == QLatin1String("--length"))
            options.narrativeLength = value.toInt();
        else if (flag == QLatin1String("--report-no"))
            options.reportNo = value;
    }
    try {
        tavistra::bench::makeSyntheticReport(args.first(), options);
    } catch (const tavistra::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

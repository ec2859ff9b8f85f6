/*
 * Finds a report's folder, loads its documents on two threads and reports on their state.
 * reportFolder and loadTwoAtATime also serve other commands; ReportCheck::run chains them, prints
 * one line per failed document, and only when none failed walks the sections to count components
 * and narratives.
 */
#include "cli/report_check.h"

#include "cli/report_output.h"
#include "store/datafolders.h"
#include "support/error.h"
#include "support/pooltask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <future>

namespace tavistra::cli {

namespace {

// The line a load failure names: where the fault is in the file; 0 when it is not in the content.
int failureLine(const Error& error) {
    const auto* fault = dynamic_cast<const XmlLoadError*>(&error);
    return fault ? fault->line() : 0;
}

} // namespace

QString reportFolder(const QString& report) {
    // A slash marks a path: ./1042 is a folder below the current directory, while plain 1042 is
    // looked up as a number among the stored reports.
    if (report.contains(QLatin1Char('/'))) {
        if (!QFileInfo(report).isDir())
            throw Error(QStringLiteral("Report directory could not be found."));
        return report;
    }
    return existingReportFolder(DataFolders::standard(), report);
}

std::array<std::exception_ptr, ReportDocuments::kCount> loadTwoAtATime(ReportDocuments& documents,
                                                                       const QString& folder) {
    const QDir dir(folder);
    // Slot i belongs to document i and stays null when it loaded. No lock is needed, since each
    // index is handed to one thread only and so each slot has one writer.
    std::array<std::exception_ptr, ReportDocuments::kCount> failures;
    // Each reader takes the next document not yet taken, so neither waits while the other reads the
    // larger ones.
    std::atomic<int> next = 0;
    const auto load = [&] {
        for (int i = next++; i < ReportDocuments::kCount; i = next++) {
            try {
                documents.document(i).load(dir.filePath(ReportDocuments::fileName(i)));
            } catch (...) {
                // Caught per document, so one damaged file does not stop the rest; it also keeps
                // load from throwing, which would skip helper.get below.
                failures[static_cast<size_t>(i)] = std::current_exception();
            }
        }
    };
    // The helper uses locals of this function by reference, so get must wait for it before they go
    // out of scope and before the failures are returned.
    std::future<void> helper = startInPool(load);
    load();
    helper.get();
    return failures;
}

const Argument kReportOrFolder{QStringLiteral("REPORT"),
                               QStringLiteral("a report number, or the path of a report folder")};

ReportCheck::ReportCheck()
    : Subcommand(QStringLiteral("report check"),
                 QStringLiteral("load the eleven documents, name the damaged ones, count the findings"),
                 {{kReportOrFolder}, {}}) {}

int ReportCheck::run(const QCommandLineParser& parser, Io& io) const {
    const QString folder = reportFolder(parser.positionalArguments().constFirst());
    ReportDocuments documents;
    int damaged = 0;
    const auto failures = loadTwoAtATime(documents, folder);
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        if (!failures[static_cast<size_t>(i)])
            continue;
        ++damaged;
        // Rethrowing is how the stored exception's type is recovered; one that is not an Error
        // leaves run.
        try {
            std::rethrow_exception(failures[static_cast<size_t>(i)]);
        } catch (const Error& error) {
            io.err << ReportDocuments::fileName(i) << ":" << failureLine(error) << ": " << error.message()
                   << "\n";
        }
    }
    if (damaged > 0)
        return 1;
    int components = 0;
    int narratives = 0;
    int ticked = 0;
    for (int number = 1; number <= ReportDocuments::kSectionCount; ++number)
        walkSection(documents.section(number),
                    {nullptr, [&](const XmlElement&, const XmlElement&) { ++components; },
                     [&](const XmlElement&, const XmlElement&, const Narrative& narrative) {
                         ++narratives;
                         ticked += narrative.checked() ? 1 : 0;
                     }});
    io.out << "sections: " << ReportDocuments::kSectionCount << "\n"
           << "components: " << components << "\n"
           << "narratives: " << narratives << "\n"
           << "ticked narratives: " << ticked << "\n";
    return 0;
}

} // namespace tavistra::cli

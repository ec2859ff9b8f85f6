#include "cli/report_check.h"

#include "cli/earlydocuments.h"
#include "cli/report_output.h"
#include "store/datafolders.h"
#include "support/error.h"
#include "support/pooltask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <dlfcn.h>
#include <future>

namespace tavistra::cli {

namespace {

// The line a load failure names: where the fault is in the file; 0 when it is not in the content.
int failureLine(const Error& error) {
    const auto* fault = dynamic_cast<const XmlLoadError*>(&error);
    return fault ? fault->line() : 0;
}

// The document the library loaded before this module read from `path`, put into `document`: false when
// there is none to take (the library is not loaded, read nothing from that file, or read another).
bool takeEarlyDocument(XmlDocument& document, const QString& path) {
    using Take = bool (*)(const char*, EarlyDocument*);
    static const auto take = reinterpret_cast<Take>(::dlsym(RTLD_DEFAULT, TAVISTRA_CLI_TAKE_EARLY));
    EarlyDocument early;
    return take && take(QFile::encodeName(path).constData(), &early) &&
           document.adoptParsed(std::move(early.tree), QByteArray::fromStdString(early.head), path);
}

} // namespace

QString reportFolder(const QString& report) {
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
    std::array<std::exception_ptr, ReportDocuments::kCount> failures;
    // Each reader takes the next document not yet taken, so neither waits while the other reads the
    // larger ones.
    std::atomic<int> next = 0;
    const auto load = [&] {
        for (int i = next++; i < ReportDocuments::kCount; i = next++) {
            try {
                const QString path = dir.filePath(ReportDocuments::fileName(i));
                if (!takeEarlyDocument(documents.document(i), path))
                    documents.document(i).load(path);
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
            }
        }
    };
    std::future<void> helper = startInPool(load);
    load();
    helper.get();
    return failures;
}

int runReportCheck(const QStringList& arguments, Io& io) {
    if (arguments.size() != 1) {
        io.err << "Usage: tavistra-cli report check REPORT\n";
        return 2;
    }
    const QString folder = reportFolder(arguments[0]);
    ReportDocuments documents;
    int damaged = 0;
    const auto failures = loadTwoAtATime(documents, folder);
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        if (!failures[static_cast<size_t>(i)])
            continue;
        ++damaged;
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

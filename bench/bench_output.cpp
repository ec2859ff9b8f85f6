// Generating the finished report of a large report: the HTML pages, report.rtf and report.pdf, with
// every picture copied (the output folder is emptied before each run). The PDF is measured beside the
// HTML report in the same run: it lays out and draws every page and embeds every picture. Beside it,
// PdfWriterAlone is what Qt's PDF writer alone takes for text of that size: every reported narrative,
// laid out beforehand, drawn two to a page, without pictures, headers or footers.
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "output/selection.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "synthetic/syntheticreport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <benchmark/benchmark.h>

namespace {

// Times the making of a finished report as HTML, RTF and PDF, with two yardsticks for the PDF:
// LibreOffice converting the RTF, and Qt's PDF writer drawing plain text. A LargeReport owns a
// temporary folder with a synthetic report and its loaded documents, and sources() hands these to
// a generator. The reports are function statics, built on first use and kept for later runs. Since
// generators write into the report's own output folder, clearOutput() has to run before each
// generation for it to start from nothing.
struct LargeReport {
    QTemporaryDir dir;
    QString reportFolder;
    QString imagesFolder;
    QString documentsFolder;
    tavistra::ReportDocuments documents;
    tavistra::TzvConfig preferences = tavistra::TzvConfig::master();

    explicit LargeReport(const tavistra::bench::SyntheticOptions& options = {}) {
        reportFolder = dir.filePath(QStringLiteral("Reports/RPT000001"));
        tavistra::bench::makeSyntheticReport(reportFolder, options);
        documents.loadFolder(reportFolder);
        // The image set as the program installs it beside the executable.
        imagesFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/Images");
        documentsFolder = dir.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documentsFolder);
    }
    tavistra::ReportSources sources() const {
        return {documents, preferences, reportFolder, imagesFolder, documentsFolder};
    }
    void clearOutput() const {
        QDir(QDir(reportFolder).filePath(QStringLiteral("Report"))).removeRecursively();
    }
};

LargeReport& largeReport() {
    static LargeReport report;
    return report;
}

// A report of one ticked narrative of a megabyte, as one word (Arg 0) or as ordinary lines (Arg 1).
struct LongNarrativeReport : LargeReport {
    // The base constructor has already written and loaded the small report, so the long text
    // replaces narratives in the loaded documents only. Nothing is saved back to the report
    // folder.
    explicit LongNarrativeReport(bool lines)
        : LargeReport(tavistra::bench::SyntheticOptions{1, 1, 0, 400, 640, 480}) {
        const QString line =
            QStringLiteral("The flashing at the north valley is lifted and should be refastened.\r\n");
        // The line has 70 characters with its line break, so it is repeated 1,000,000 / 70 =
        // 14,285 times, which gives 999,950 characters. The single word has exactly 1,000,000 and
        // offers no space to break at.
        const QString text =
            lines ? line.repeated(1'000'000 / line.size()) : QString(1'000'000, QLatin1Char('x'));
        for (int number = 1; number <= tavistra::ReportDocuments::kSectionCount; ++number) {
            for (const char16_t* kind : {u"General", u"Description", u"Limitations", u"Observations"}) {
                for (const auto& category : tavistra::categoriesOfKind(documents.section(number), kind)) {
                    for (const auto& component : tavistra::componentsOf(category)) {
                        for (const tavistra::XmlElement& narrative : component.children()) {
                            // Narratives that are not ticked keep their short text.
                            if (narrative.attributeIs("chk", "yes"))
                                narrative.setValue(text);
                        }
                    }
                }
            }
        }
    }
};

// One generator serves all iterations, so its construction is not timed, and emptying the output
// folder happens while the timer is paused. An outcome other than Completed marks the benchmark as
// failed with the generator's own message.
template <typename Generator> void generate(benchmark::State& state, const LargeReport& report) {
    Generator generator(report.sources());
    for (auto _ : state) {
        state.PauseTiming();
        report.clearOutput();
        state.ResumeTiming();
        const tavistra::GenerationResult result = generator.run({});
        if (result.outcome != tavistra::GenerationResult::Outcome::Completed)
            state.SkipWithError(result.message.toStdString().c_str());
    }
}

template <typename Generator> void generate(benchmark::State& state) {
    generate<Generator>(state, largeReport());
}

void HtmlReport(benchmark::State& state) {
    generate<tavistra::HtmlReportGenerator>(state);
}
BENCHMARK(HtmlReport)->Unit(benchmark::kMillisecond);

void RtfReport(benchmark::State& state) {
    generate<tavistra::RtfReportGenerator>(state);
}
BENCHMARK(RtfReport)->Unit(benchmark::kMillisecond);

void PdfReport(benchmark::State& state) {
    generate<tavistra::PdfReportGenerator>(state);
}
BENCHMARK(PdfReport)->Unit(benchmark::kMillisecond);

void PdfReportOfALongNarrative(benchmark::State& state) {
    // Both reports are built on the first call, whichever argument it has. Being static, they
    // survive the repeated calls the benchmark library makes while it settles on an iteration
    // count.
    static const LongNarrativeReport word(false);
    static const LongNarrativeReport lines(true);
    generate<tavistra::PdfReportGenerator>(state, state.range(0) == 0 ? word : lines);
}
BENCHMARK(PdfReportOfALongNarrative)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The large report with every photo imported as today: its bitmap and a 1,600 × 1,200 display copy.
LargeReport& reportWithDisplayCopies() {
    // A separate report from largeReport(), so the bigger photos don't affect the other
    // benchmarks. Options not set here keep their defaults.
    static LargeReport report([] {
        tavistra::bench::SyntheticOptions options;
        options.photoWidth = 1600;
        options.photoHeight = 1200;
        options.displayCopies = true;
        return options;
    }());
    return report;
}

// Adds up the files in the report's Images folder that match photo-*.jpg. With no match the sum is
// 0.
qint64 bytesOfDisplayCopies(const QString& reportFolder) {
    qint64 bytes = 0;
    const QDir images(QDir(reportFolder).filePath(QStringLiteral("Images")));
    for (const QFileInfo& copy : images.entryInfoList({QStringLiteral("photo-*.jpg")}, QDir::Files))
        bytes += copy.size();
    return bytes;
}

// The PDF of the report with display copies, and LibreOffice turning the same report's report.rtf into a
// PDF, in turn within each iteration. The counters give each one's time, the share of LibreOffice's that
// the PDF takes, and the PDF's size beside the display copies' own bytes.
void PdfReportBesideLibreOffice(benchmark::State& state) {
    // Looked up before the report is built, so a machine without LibreOffice skips the benchmark
    // without that work.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed (libreoffice-writer-nogui)");
        return;
    }
    LargeReport& report = reportWithDisplayCopies();
    const QString output = QDir(report.reportFolder).filePath(QStringLiteral("Report"));
    report.clearOutput();
    if (tavistra::RtfReportGenerator(report.sources()).run({}).outcome !=
        tavistra::GenerationResult::Outcome::Completed) {
        state.SkipWithError("report.rtf could not be made");
        return;
    }
    QTemporaryDir rtfFolder;
    // The copy is needed because clearOutput() in the loop deletes the whole Report folder, and
    // report.rtf with it, before LibreOffice gets to read it.
    QFile::copy(QDir(output).filePath(QStringLiteral("report.rtf")),
                rtfFolder.filePath(QStringLiteral("report.rtf")));
    tavistra::PdfReportGenerator generator(report.sources());
    double pdfMs = 0;
    double officeMs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // Cleared before the clock starts, so pdf_ms leaves it out. The benchmark's own real time
        // still covers the entire iteration, both programs included, so the counters are what to
        // compare.
        report.clearOutput();
        clock.start();
        if (generator.run({}).outcome != tavistra::GenerationResult::Outcome::Completed)
            state.SkipWithError("report.pdf could not be made");
        pdfMs += clock.nsecsElapsed() / 1e6;
        // A new folder for each conversion, so a report.pdf from an earlier one cannot satisfy the
        // existence check below.
        QTemporaryDir converted;
        clock.start();
        QProcess process;
        process.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                               QStringLiteral("pdf"), QStringLiteral("--outdir"), converted.path(),
                               rtfFolder.filePath(QStringLiteral("report.rtf"))});
        // Waits without a time limit. The output file is checked as well, since a process that has
        // ended may not have produced one. The measured time includes starting and closing
        // LibreOffice.
        if (!process.waitForFinished(-1) || !QFile::exists(converted.filePath(QStringLiteral("report.pdf"))))
            state.SkipWithError("LibreOffice did not convert report.rtf");
        officeMs += clock.nsecsElapsed() / 1e6;
    }
    const double runs = static_cast<double>(state.iterations());
    const double displayMB = bytesOfDisplayCopies(report.reportFolder) / 1e6;
    state.counters["pdf_ms"] = pdfMs / runs;
    state.counters["libreoffice_ms"] = officeMs / runs;
    // Below 1 the PDF generator is the faster: 500 ms against 2,000 ms gives 0.25.
    state.counters["time_share"] = pdfMs / officeMs;
    // Reads the PDF of the last iteration, which is still there because the folder is cleared
    // before a generation and not after it.
    state.counters["pdf_MB"] = QFileInfo(QDir(output).filePath(QStringLiteral("report.pdf"))).size() / 1e6;
    // Reported for comparison with pdf_MB and not enforced here. Display copies of 10 MB give 1.3
    // × 10 + 3 = 16 MB.
    state.counters["size_limit_MB"] = 1.3 * displayMB + 3.0;
}
BENCHMARK(PdfReportBesideLibreOffice)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// Lays out the text of the reported narratives from all sections, one layout for each. They are
// held by pointer because a QTextLayout can be neither copied nor moved.
std::vector<std::unique_ptr<QTextLayout>> laidOutNarratives(const tavistra::ReportDocuments& documents) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    for (int number = 1; number <= tavistra::ReportDocuments::kSectionCount; ++number) {
        for (const char16_t* kind : {u"General", u"Description", u"Limitations", u"Observations"}) {
            for (const auto& category : tavistra::categoriesOfKind(documents.section(number), kind)) {
                for (const auto& component : tavistra::componentsOf(category)) {
                    for (const auto& narrative : tavistra::reportedNarratives(component)) {
                        auto layout = std::make_unique<QTextLayout>(narrative.text(), font);
                        layout->beginLayout();
                        // The loop ends only when createLine() returns an invalid line, which
                        // means the text is used up. Each line is placed below the previous ones
                        // by adding up their heights.
                        for (qreal y = 0;;) {
                            QTextLine line = layout->createLine();
                            if (!line.isValid())
                                break;
                            line.setLineWidth(720);
                            line.setPosition(QPointF(0, y));
                            y += line.height();
                        }
                        layout->endLayout();
                        layouts.push_back(std::move(layout));
                    }
                }
            }
        }
    }
    return layouts;
}

void PdfWriterAlone(benchmark::State& state) {
    // Done before the loop, so the timing covers drawing and PDF writing but not line breaking.
    const auto layouts = laidOutNarratives(largeReport().documents);
    for (auto _ : state) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Makes one painter unit 1/96 inch, so the line width of 720 used in the layouts comes to
        // 7.5 inches. At the writer's much finer default the text would be laid out to the wrong
        // scale.
        writer.setResolution(96);
        QPainter painter(&writer);
        for (size_t i = 0; i < layouts.size(); ++i) {
            // The painter already starts on a first page, so index 0 needs no new one. Five
            // layouts break before indexes 2 and 4 and fill three pages, which matches the
            // rounded-up count below.
            if (i > 0 && i % 2 == 0)
                writer.newPage();
            layouts[i]->draw(&painter, QPointF(48, i % 2 == 0 ? 72 : 500));
        }
        // Ending the painter completes the document, so that work belongs to the timed part. It
        // must come before the writer and the buffer go out of scope.
        painter.end();
        state.counters["pages"] = static_cast<double>((layouts.size() + 1) / 2);
    }
}
BENCHMARK(PdfWriterAlone)->Unit(benchmark::kMillisecond);

} // namespace

// Severities in the three finished reports: the label before each ticked finding, the counts at the
// summary's head pointing at the findings' pages, and the summary grouped most severe first.
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "reportfixture.h"
#include "toolrun.h"

#include <QRegularExpression>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// Fills roofing and electrical with findings that differ in severity, tick and summary flag, so
// that the tests can tell which of these drives each output. Dirty is unticked but goes to the
// summary, Rusted is ticked but does not, Plain has no severity and Odd has an unknown one.
class SeverityReport : public ReportFixture {
protected:
    // The base SetUp runs first, so that the sections set here replace what it prepares.
    void SetUp() override {
        ReportFixture::SetUp();
        setSection(1, "<Observations name=\"Observations\"><Component name=\"Flashing\">" +
                          finding("Loose", "safety", "yes", "yes") +
                          finding("Rusted", "repair", "yes", "no") +
                          finding("Dirty", "maintenance", "no", "yes") + finding("Plain", "", "yes", "yes") +
                          "</Component></Observations>");
        setSection(4, "<Observations name=\"Observations\"><Component name=\"Panel\">" +
                          finding("Old panel", "major", "yes", "yes") +
                          finding("Open knockout", "safety", "yes", "no") +
                          finding("Odd", "urgent", "yes", "no") + "</Component></Observations>");
    }
    // An empty severity leaves the attribute out entirely. The body is the name plus " text", so a
    // search for "Loose text" finds the finding's comment and not a mere mention of its name in
    // the counts.
    static QString finding(const QString& name, const QString& severity, const char* ticked,
                           const char* summary) {
        const QString attribute = severity.isEmpty() ? QString() : " severity=\"" + severity + "\"";
        return QString("<Narrative name=\"%1\" chk=\"%2\" addsum=\"%3\"%4>%1 text</Narrative>")
            .arg(name, ticked, summary, attribute);
    }
    // Where each text first occurs from the summary's counts on; -1 for a missing one.
    static QList<qsizetype> positions(const QString& text, const QStringList& parts) {
        // The same texts occur earlier, on the findings' own pages, so the search starts at the
        // summary's heading. Without that heading, each position is -1.
        const qsizetype summary = text.indexOf("Findings by Severity");
        QList<qsizetype> found;
        for (const QString& part : parts)
            found << (summary < 0 ? -1 : text.indexOf(part, summary));
        return found;
    }
    // The check for -1 is needed because a missing first part would still look sorted, as in -1,
    // 5, 9.
    static bool ascending(const QList<qsizetype>& found) {
        return !found.contains(-1) && std::is_sorted(found.begin(), found.end());
    }
};

TEST_F(SeverityReport, HtmlCountsLinkEachTickedFindingAndTheSummaryGroupsBySeverity) {
    ASSERT_EQ(HtmlReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    // cover, index, general, then roofing's general and description pages, its four ticked findings, ...
    QMap<QString, int> pageOf;
    // Pages are numbered from 1 without gaps, so the first missing file ends the loop.
    for (int number = 1; QFile::exists(outputPath(QString("index-%1.html").arg(number))); ++number) {
        const QString text = page(number).join('\n');
        for (const QString name : {"Loose", "Rusted", "Plain", "Old panel", "Open knockout", "Odd"}) {
            // Both conditions are needed: the summary page repeats the finding's text but has no
            // observation label.
            if (text.contains(">Observation :<") && text.contains(name + " text"))
                pageOf[name] = number;
        }
        if (text.contains("<title>Inspection Report - Report Summary</title>"))
            pageOf["summary"] = number;
    }
    // Six ticked findings and the summary. This must hold before the lookups below, since indexing
    // the map with a missing name would insert page 0.
    ASSERT_EQ(pageOf.size(), 7);
    const QString loose = page(pageOf["Loose"]).join('\n');
    EXPECT_TRUE(loose.contains("background-color:#B00020; color:#FFFFFF\"><b>&nbsp;Safety Hazard&nbsp;</b>"
                               "</span>&nbsp;Loose</td>"));
    // No severity, or one no list knows: the finding reads as it always did.
    for (const char* plain : {"Plain", "Odd"})
        EXPECT_TRUE(page(pageOf[plain])
                        .contains(QString("<tr><td width=\"160\" valign=\"top\">Observation :</td>"
                                          "<td valign=\"top\">%1</td></tr>")
                                      .arg(plain)));

    const QString summary = page(pageOf["summary"]).join('\n');
    const auto link = [&](const char* name) {
        return QString("<a href=\"index-%1.html\">%2</a>").arg(pageOf[name]).arg(name);
    };
    // The label is escaped so that it matches literally, and the bold tags around the number make
    // the match exact: 2 does not match 12.
    const auto countRow = [&](const char* label, int count) {
        return QRegularExpression(QString("&nbsp;%1&nbsp;</b></span>&nbsp;</td><td[^>]*><b>%2</b>")
                                      .arg(QRegularExpression::escape(label))
                                      .arg(count));
    };
    // The two are Loose and Open knockout. The latter has addsum="no", so counts go by the tick,
    // while the item list further down goes by addsum.
    EXPECT_TRUE(summary.contains(countRow("Safety Hazard", 2)));
    EXPECT_TRUE(summary.contains(countRow("Major Defect", 1)));
    EXPECT_TRUE(summary.contains(countRow("Repair", 1)));
    EXPECT_TRUE(summary.contains(countRow("Maintenance / Monitor", 0)))
        << "an unticked finding is not counted";
    EXPECT_TRUE(summary.contains(link("Loose") + " (Roofing), " + link("Open knockout") + " (Electrical)"));
    EXPECT_TRUE(summary.contains(link("Old panel") + " (Electrical)"));
    // The summary's items: most severe first, those without a severity last.
    EXPECT_TRUE(ascending(
        positions(summary, {"Findings by Severity", "<div>Loose text</div>", "<div>Old panel text</div>",
                            "<div>Dirty text</div>", "<b>Other Findings</b>", "<div>Plain text</div>"})));
}

TEST_F(SeverityReport, RtfAndPdfShowTheLabelsTheCountsAndTheGroups) {
    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    const QString rtf = QString::fromLatin1(readFile(outputPath("report.rtf")));
    // Colour 6 of the RTF colour table is 176/0/32, the same as #B00020 in the HTML report.
    // Character 9632 is a filled square, and # is its substitute for readers that cannot show it.
    EXPECT_TRUE(rtf.contains("Observation : \\tab {\\cf6 \\u9632#}{\\b  Safety Hazard} Loose"));
    EXPECT_TRUE(rtf.contains("{\\cf7 \\u9632#}{\\b  Major Defect}: 1 - Old panel (Electrical, page "));
    EXPECT_TRUE(ascending(positions(rtf, {"Findings by Severity", "Loose text", "Old panel text",
                                          "Dirty text", "Other Findings", "Plain text"})));

    // Skipping returns from the test here, so the RTF checks above have already run on machines
    // without the tool.
    if (!hasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_EQ(PdfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    // The dash sends the text to standard output, where a form feed ends each page, so list index
    // 0 is page 1.
    const QStringList pages =
        QString::fromUtf8(runTool("pdftotext", {outputPath("report.pdf"), "-"}).out).split('\f');
    qsizetype loosePage = -1;
    for (qsizetype number = 0; number < pages.size(); ++number) {
        // The extracted text may have the label and the name on one line or on two.
        if (pages[number].contains("Safety Hazard Loose") || pages[number].contains("Safety Hazard\nLoose"))
            loosePage = number + 1;
    }
    ASSERT_GT(loosePage, 0);
    const QString pdf = pages.join('\f');
    // Ties the page number printed in the summary to the page where the finding was really found.
    EXPECT_TRUE(pdf.contains(QString("Loose (Roofing, page %1)").arg(loosePage))) << pdf.toStdString();
    EXPECT_TRUE(ascending(positions(pdf, {"Findings by Severity", "Loose text", "Old panel text",
                                          "Dirty text", "Other Findings", "Plain text"})));
}

} // namespace

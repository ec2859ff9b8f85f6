// A report made of the whole shipped library, every narrative ticked, as a new user first makes one:
// no house photo, a document without an ISBN, the company's name set. What the client receives in each
// format holds no placeholder, no inspector's hint, no known misspelling and no heading over nothing.
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/rtfreport.h"
#include "reportfixture.h"
#include "store/companytexts.h"
#include "toolrun.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace tavistra;
using namespace tavistra::test;

namespace {

class ShippedLibraryReport : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        for (const SectionInfo& info : ReportDocuments::sections()) {
            XmlDocument& section = docs.section(info.index);
            section.load(resourcesDir() + "/Templates/" + info.file);
            tickEverything(section.documentElement());
        }
        // One category with nothing ticked.
        for (const XmlElement& category : docs.section(1).documentElement().children()) {
            if (category.name() == "Limitations")
                untickEverything(category);
        }
        writeFile(documentsFolder + "/guide.pdf", "guide");
        docs.documentsList().loadFromData(
            "<Documents><Document reference=\"Include\" chk=\"yes\"><Title>Roof "
            "Guide</Title><Topic>Roofs</Topic>"
            "<Publisher>P</Publisher><ISBN></ISBN><Cost>$1.00</Cost><Website>Not Applicable</Website>"
            "<File>guide.pdf</File></Document></Documents>");
        site().setChildValue("StartTime", "9:30 AM");
        prefs.setText(Pref::CompanyName, "Ode Inspections");
        prefs.setText(Pref::City, "");
    }

    static void tickEverything(const XmlElement& parent) {
        for (const XmlElement& child : parent.children()) {
            if (child.name() == "Narrative")
                child.setAttribute("chk", "yes");
            tickEverything(child);
        }
    }
    static void untickEverything(const XmlElement& parent) {
        for (const XmlElement& child : parent.children()) {
            if (child.name() == "Narrative")
                child.setAttribute("chk", "no");
            untickEverything(child);
        }
    }

    // Every page of the HTML report, one after the other.
    QString htmlText() const {
        QString all;
        QDirIterator pages(reportFolder + "/Report", {"index-*.html"}, QDir::Files);
        while (pages.hasNext())
            all += QString::fromLatin1(readFile(pages.next()));
        return all;
    }

    static void expectNothingTheClientMustNotRead(const QString& text, const char* format) {
        SCOPED_TRACE(format);
        for (const char* fault : {"<INSERT", "&lt;INSERT", "INSERT VALUE", "%COMPANY%", "%AMOUNT%", "%YEAR%",
                                  "hint:", " ur signed", "accesible", "Aveage", "Typcial", "Descretionary",
                                  "Furnance", "Inspecton", "the inspection company"})
            EXPECT_FALSE(text.contains(QLatin1String(fault))) << fault;
        EXPECT_FALSE(text.contains(QRegularExpression("\\d:\\d\\d:\\d\\d"))) << "a time with seconds";
        EXPECT_TRUE(text.contains("Ode Inspections"));
        EXPECT_TRUE(text.contains("Discretionary (improvements")) << "the priorities print";
        EXPECT_TRUE(text.contains("9:30 AM"));
    }
};

TEST_F(ShippedLibraryReport, HtmlHoldsNothingTheClientMustNotRead) {
    ASSERT_EQ(HtmlReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    const QString all = htmlText();
    expectNothingTheClientMustNotRead(all, "html");
    EXPECT_FALSE(all.contains("src=\"images/\"")) << "no empty picture frame for a missing house photo";
    EXPECT_FALSE(all.contains(">, ")) << "no separator without a neighbour";
    EXPECT_TRUE(all.contains(">Ontario</div>"));
    // Roofing's limitations are all unticked: its page has no heading; the other sections' pages have one.
    EXPECT_FALSE(page(5).join("\n").contains("<b>Limitations</b>"));
    EXPECT_EQ(all.count("<b>Limitations</b>"), ReportDocuments::kSectionCount - 1);
    EXPECT_TRUE(all.contains("<a href=\"Documents/guide.pdf\">guide.pdf</a>"));
    EXPECT_EQ(readFile(outputPath("Documents/guide.pdf")), "guide");
}

TEST_F(ShippedLibraryReport, RtfHoldsNothingTheClientMustNotRead) {
    ASSERT_EQ(RtfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    const QString all = QString::fromLatin1(readFile(outputPath("report.rtf")));
    expectNothingTheClientMustNotRead(all, "rtf");
    EXPECT_FALSE(all.contains("INCLUDEPICTURE \"images/\"")) << "no empty picture frame";
    EXPECT_EQ(all.count("\\b Limitations\\par"), ReportDocuments::kSectionCount - 1);
    EXPECT_TRUE(all.contains("HYPERLINK \"Documents/guide.pdf\""));
    EXPECT_EQ(readFile(outputPath("Documents/guide.pdf")), "guide");
}

TEST_F(ShippedLibraryReport, PdfHoldsNothingTheClientMustNotRead) {
    if (!hasTool("pdftotext"))
        GTEST_SKIP() << "poppler-utils is not installed";
    ASSERT_EQ(PdfReportGenerator(sources()).run(log.callback()).outcome,
              GenerationResult::Outcome::Completed);
    const QString all = QString::fromUtf8(runTool("pdftotext", {outputPath("report.pdf"), "-"}).out);
    expectNothingTheClientMustNotRead(all.simplified(), "pdf");
    EXPECT_EQ(all.split('\n').count("Limitations"), ReportDocuments::kSectionCount - 1);
    EXPECT_EQ(readFile(outputPath("Documents/guide.pdf")), "guide");
}

TEST_F(ShippedLibraryReport, WithoutTheCompanysNameTheRunSaysSoOnce) {
    prefs.setText(Pref::CompanyName, "");
    const GenerationResult result = HtmlReportGenerator(sources()).run(log.callback());
    ASSERT_EQ(result.outcome, GenerationResult::Outcome::Completed);
    EXPECT_EQ(result.notice, kNoCompanyNameNotice);
    EXPECT_FALSE(htmlText().contains("INSERT"));
    prefs.setText(Pref::CompanyName, "Ode Inspections");
    EXPECT_TRUE(HtmlReportGenerator(sources()).run(log.callback()).notice.isEmpty());
}

} // namespace

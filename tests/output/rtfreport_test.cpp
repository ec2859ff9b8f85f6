/*
 * Generates the RTF report from fixture data and compares the lines of the written report.rtf with
 * literal RTF. A test first changes preferences, site data, sections or documents held by the
 * fixture, then runs the generator, then reads the output back, so a change made after the run has
 * no effect on what is compared. The comparison is by exact text: even a space added before a \par
 * needs a new expectation here. Two tests do without a finished document: one expects no file
 * after a stopped run, the other only hands the report's path to a fake desktop.
 */
#include "output/rtfreport.h"
#include "output/textescape.h"
#include "reportfixture.h"

using namespace tavistra;
using namespace tavistra::test;

namespace {

class RtfReport : public ReportFixture {
protected:
    // Builds a new generator from the current sources on each call, so a test may run twice and
    // change the log or the data in between.
    GenerationResult run() { return RtfReportGenerator(sources()).run(log.callback()); }
    // Reads the file again on each call. Keep the returned list if a later run will overwrite the
    // report.
    QStringList document() const { return fileLines("report.rtf"); }

    // The lines from the first one equal to `first`, `count` of them.
    QStringList linesFrom(const QString& first, qsizetype count) const {
        // The match is on a whole line and takes its first occurrence, so the starting line must
        // be unique or come first in the document. If it is absent, the result is a single
        // "missing: ..." entry, which makes the failed comparison name the line that was not
        // found. Near the end of the document mid() returns fewer than count lines, which also
        // fails the comparison.
        const QStringList lines = document();
        const qsizetype at = lines.indexOf(first);
        return at < 0 ? QStringList{"missing: " + first} : lines.mid(at, count);
    }
};

// An empty paragraph at the body size. The expected lists are full of these because vertical
// spacing in the report is made of blank paragraphs, and their number is part of what is checked.
const QString kFs22Blank = "\\plain \\f3\\fs22 \\par";

} // namespace

// Covers the frame around the content: preamble, page breaks, progress messages and closing brace,
// first for a complete run and then for a cancelled one.
TEST_F(RtfReport, TheDocumentIsOneGroupFromPreambleToClosingBrace) {
    prefs.setText(u"FirstPageFooter", QString::fromUtf8("\u00a9 Lake & {Sons}"));
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // Order in the colour table matters, since the text refers to colours by position. The empty
    // entry before the first semicolon is number 0, so \cf4 is the blue of links, \cbpat5 the grey
    // behind headings, and \cf6 the first severity colour, 176/0/32. Inserting a colour in the
    // middle would shift those after it.
    const QStringList preamble = {
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang0\\deflangfe0",
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset0 "
        "Arial;}{\\f2\\fnil\\fcharset0 "
        "Verdana;}{\\f3\\fnil\\fcharset0 Tahoma;}}",
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;"
        "\\red0\\green0\\blue255;"
        // then the severities' colours
        "\\red230\\green230\\blue230;\\red176\\green0\\blue32;\\red217\\green72\\blue15;"
        "\\red242\\green194\\blue0;\\red141\\green180\\blue226;}",
        "\\notabind\\margl720\\margr720\\margt720\\margb720\\hyphhotz182\\viewkind1\\lytprtmet\\subfontbysiz"
        "e",
        "\\sectd \\sbknone\\marglsxn720\\margrsxn720\\margtsxn720\\margbsxn720\\headery400\\footery720",
        "",
        "{\\header",
        "\\pard \\qc\\brdrb\\brdrs\\brdrw16\\brsp25\\brdrcf1",
        "\\plain \\f3\\fs15 \\par }",
        "",
        "{\\footer",
        "\\pard \\qc\\brdrt\\brdrs\\brdrw10\\brsp25\\brdrcf1 ",
        "\\plain \\f3\\fs15 \\'a9 Lake & \\{Sons\\} \\par }",
        ""};
    const QStringList lines = document();
    EXPECT_EQ(lines.mid(0, preamble.size()), preamble);
    EXPECT_EQ(lines.last(), "}");
    // The 22 breaks are the index, the general information, two parts for each of the nine
    // sections, the summary and the recommended reading: 1 + 1 + 18 + 1 + 1. A ticked observation
    // adds a part of its own, so fixture data with one would raise the count.
    EXPECT_EQ(lines.count("\\page"), 22); // every part after the cover
    EXPECT_EQ(log.texts(),
              QStringList({"Creating cover...", "Creating index...", "Creating general section...",
                           "Creating roofing section...", "Creating exterior section...",
                           "Creating structure section...", "Creating electrical section...",
                           "Creating heating section...", "Creating cooling / heat pumps section...",
                           "Creating insulation / ventilation section...", "Creating plumbing section...",
                           "Creating interior section...", "Creating summary...",
                           "Creating recommend reading...", "Saving report...", "Opening report..."}));
    EXPECT_EQ(log.steps.last().position, ProgressStep::kMaximum);
    EXPECT_EQ(log.holds(), 16); // fourteen content steps, before saving and before opening

    // A cancel still closes and saves the document with the parts written so far.
    log = {};
    // The log is cleared first so that the second run starts without the messages and holds of the
    // first. Cancelling at the index step leaves the cover as the only part written.
    log.cancelAt = "Creating index...";
    EXPECT_EQ(run().outcome, GenerationResult::Outcome::Cancelled);
    const QStringList cancelled = document();
    EXPECT_EQ(cancelled.mid(0, preamble.size()), preamble);
    EXPECT_EQ(cancelled.mid(cancelled.size() - 3), QStringList({"\\plain \\f3\\fs20 \\par", "", "}"}));
    // The first run left 22 breaks in the same file, so a count of 0 also shows that the cancelled
    // run replaced it.
    EXPECT_EQ(cancelled.count("\\page"), 0);
}

// Page numbers in the index depend on how many parts each section has, so roofing is given three
// ticked observations to move the sections after it.
TEST_F(RtfReport, IndexListsPartsByPageWithAttachmentsLast) {
    QString observations;
    for (const char* name : {"a", "b", "c"})
        observations += QString("<Narrative name=\"%1\" chk=\"yes\">Text %1</Narrative>").arg(name);
    setSection(1, "<General name=\"General\"/><Observations name=\"Observations\"><Component name=\"C\">" +
                      observations + "</Component></Observations>");
    // The attachment must exist on disk before the run, because the report copies it and a missing
    // source file stops the run.
    writeFile(documentsFolder + "/c 1.pdf", "contract");
    docs.documentsList().loadFromData("<Documents><Document reference=\"Attach\" chk=\"yes\"><Title>Contract "
                                      "&amp; terms</Title><Topic>T</Topic>"
                                      "<File>c 1.pdf</File></Document>"
                                      "<Document reference=\"Attach\" chk=\"yes\"><Title>No "
                                      "topic</Title><Topic/><File>c 1.pdf</File></Document>"
                                      "</Documents>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    // Builds the entries that have one space before the tab. Cover Page, Index and General
    // Information have two, so they are written out in full below.
    const auto entry = [](const QString& name, int page) {
        return QString("\\plain \\f3\\fs22 %1 \\tab %2\\par").arg(name).arg(page);
    };
    // Roofing starts on page 4 with its general part, has its description on 5 and the three
    // observations on 6, 7 and 8, which puts Exterior on 9. Each later section has two parts, so
    // the numbers go up by two as far as the summary on 25. Attachments follow without a page
    // number, marked Attached.
    EXPECT_EQ(
        linesFrom("\\pard \\ql\\tqr\\tldot\\tx8000", 21),
        QStringList(
            {"\\pard \\ql\\tqr\\tldot\\tx8000", kFs22Blank, kFs22Blank,
             "\\plain \\f3\\fs22 Cover Page  \\tab 1\\par", "\\plain \\f3\\fs22 Index  \\tab 2\\par",
             "\\plain \\f3\\fs22 General Information  \\tab 3\\par", entry("Roofing", 4),
             entry("Exterior", 9), entry("Structure", 11), entry("Electrical", 13), entry("Heating", 15),
             entry("Cooling / Heat Pumps", 17), entry("Insulation / Ventilation", 19), entry("Plumbing", 21),
             entry("Interior", 23), entry("Summary", 25), entry("Recommend Reading", 26),
             "\\plain \\f3\\fs22     - {\\field{\\*\\fldinst { HYPERLINK \"Documents/c%201.pdf\" "
             "}}{\\fldrslt{{\\i\\cf0\\f3\\fs22 Contract & terms }}}} \\plain\\f3\\fs22\\tab Attached\\par",
             // An empty field before the file does not lose it.
             "\\plain \\f3\\fs22     - {\\field{\\*\\fldinst { HYPERLINK \"Documents/c%201.pdf\" "
             "}}{\\fldrslt{{\\i\\cf0\\f3\\fs22 No topic }}}} \\plain\\f3\\fs22\\tab Attached\\par",
             "", "\\pard \\ql"}));
    EXPECT_EQ(document().count("\\plain \\f3\\fs30 \\cbpat5\\b Roofing Observations\\par"), 3);
    // The copy keeps the space in its name, while the link above writes it as %20.
    EXPECT_EQ(readFile(outputPath("Documents/c 1.pdf")), "contract");
}

// Labels are written even when their value is empty, so most of the expected lines end straight
// after the tab.
TEST_F(RtfReport, GeneralInformationWritesEveryLabelLine) {
    prefs.setText(u"GeneralPageHeader", "One\r\nTwo");
    site().findChild("Address").setChildValue("Addr1", "1 Elm");
    site().setChildValue("Temperature", "-3");
    site().setChildValue("Comments", "Wet\r\nbasement");
    // Everyone except Nobody is set to "No", and only those answered "Yes" are listed, which
    // leaves a single expected line whatever names the fixture has.
    for (XmlElement person : namedChildren(site().findChild("People_Present")))
        person.setValue(person.attribute("name") == "Nobody" ? "Yes" : "No");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const auto line = [](const QString& text) { return "\\plain \\f3\\fs22 " + text; };
    // The same tab-stop line also opens the Roofing General part, but the general information
    // comes earlier and linesFrom takes the first match. The 44 lines run on into the next part on
    // purpose: they show that nothing follows the comments except the page break and the next
    // heading. Line breaks in the input, as in "One\r\nTwo", come out as \par.
    EXPECT_EQ(linesFrom("\\pard \\ql\\tql\\tx2850", 44),
              QStringList({"\\pard \\ql\\tql\\tx2850",
                           kFs22Blank,
                           line("One\\par Two\\par"),
                           kFs22Blank,
                           line("\\b Site Information\\par"),
                           line("Address : \\tab 1 Elm\\par"),
                           line("\\tab \\par"),
                           line("\\tab \\par"),
                           kFs22Blank,
                           line("MLS # : \\tab \\par"),
                           kFs22Blank,
                           line("Inspection Start Time : \\tab 8:00 AM\\par"),
                           line("Inspection End Time : \\tab 8:00 AM\\par"),
                           kFs22Blank,
                           line("Occupied : \\tab \\par"),
                           line("Year Built : \\tab \\par"),
                           line("House Size : \\tab \\par"),
                           line("Construction : \\tab \\par"),
                           line("Furnished : \\tab \\par"),
                           kFs22Blank,
                           line("\\b Structure Description\\par"),
                           line("Style : \\tab \\par"),
                           line("Stories : \\tab \\par"),
                           line("Foundation : \\tab \\par"),
                           line("Orientation (Front Facing) : \\tab \\par"),
                           kFs22Blank,
                           line("\\b Weather At Time Of Inspection\\par"),
                           line("Climate : \\tab \\par"),
                           line("Last Rain / Snow : \\tab \\par"),
                           line("Temperature : \\tab -3\\par"),
                           line("Humidity : \\tab \\par"),
                           line("Soil Conditions : \\tab \\par"),
                           kFs22Blank,
                           line("\\b People Present At Inspection\\par"),
                           line("Nobody : \\tab Yes\\par"),
                           kFs22Blank,
                           line("\\b General Comments\\par"),
                           line("Wet\\par basement\\par"),
                           "",
                           "\\page",
                           "\\pard \\qc",
                           "\\plain \\f3\\fs0 \\par",
                           "\\plain \\f3\\fs30 \\cbpat5\\b Roofing General\\par",
                           "\\pard \\ql\\tql\\tx2850"}));
}

TEST_F(RtfReport, SectionParts) {
    setSection(
        1, "<General name=\"General\"><Component name=\"S\"><Narrative name=\"g\" chk=\"yes\" style=\"1\">"
           "Scope\r\nsecond</Narrative></Component></General>"
           "<Description name=\"Description\"><Component name=\" Roof \">"
           "<Narrative name=\"d1\" chk=\"yes\" style=\"0\">Asphalt\r\nshingles</Narrative>"
           "<Narrative name=\"d2\" chk=\"yes\" style=\"6\">Metal</Narrative></Component></Description>"
           "<Limitations name=\"Limitations\"><Component name=\"L\">"
           "<Narrative name=\"l\" chk=\"yes\" style=\"4\">Snow</Narrative></Component></Limitations>"
           "<Observations name=\"Observations\"><Component name=\" Flashing \">"
           "<Narrative name=\"Loose\" chk=\"yes\" style=\"3\" location=\"North\" cost=\"\" photo=\"p.bmp\" "
           "sketch=\"sketch-1.bmp\" caption=\"Seen\">Lifted\r\nedge</Narrative></Component></Observations>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const auto line = [](const QString& text) { return "\\plain \\f3\\fs22 " + text; };
    EXPECT_EQ(linesFrom("\\plain \\f3\\fs30 \\cbpat5\\b Roofing General\\par", 5),
              QStringList({"\\plain \\f3\\fs30 \\cbpat5\\b Roofing General\\par", "\\pard \\ql\\tql\\tx2850",
                           kFs22Blank, line("\\b Scope\\par second\\par"), kFs22Blank}));
    // The component name is trimmed and appears only beside its first narrative; the second has a
    // blank label. A line break inside a text becomes \par\tab here, so that the continued line
    // stays in the text column, whereas the general part above uses a plain \par.
    EXPECT_EQ(linesFrom("\\plain \\f3\\fs30 \\cbpat5\\b Roofing Description and Limitations\\par", 10),
              QStringList({"\\plain \\f3\\fs30 \\cbpat5\\b Roofing Description and Limitations\\par",
                           "\\pard \\ql\\tql\\tx3300\\fi-3301\\li3300", kFs22Blank,
                           line("Roof : \\tab Asphalt\\par\\tab shingles\\par"),
                           line(" \\tab \\i\\ul Metal\\par"), "\\pard \\ql", kFs22Blank, kFs22Blank,
                           line("\\b Limitations\\par"), line("\\ul \\bullet  Snow\\par")}));
    // An empty cost produces no line at all, unlike the empty labels in the general information.
    // The caption belongs to the photo, and the sketch still gets a caption line, left empty.
    // Pictures are not embedded: the fields name files under images/, and the doubled backslashes
    // are RTF escapes for the single ones in the field's switches.
    EXPECT_EQ(
        linesFrom("\\plain \\f3\\fs30 \\cbpat5\\b Roofing Observations\\par", 18),
        QStringList({"\\plain \\f3\\fs30 \\cbpat5\\b Roofing Observations\\par",
                     "\\pard \\ql\\tql\\tx1800\\fi-1801\\li1800", kFs22Blank, line("\\b Flashing\\par"),
                     line("Observation : \\tab \\b\\i Loose\\par"), line("Location : \\tab North\\par"),
                     line("Comment : \\tab \\b\\i Lifted\\par\\tab edge\\par"), kFs22Blank, kFs22Blank,
                     "\\tab{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/p.bmp\"  \\\\* "
                     "mergeformat \\\\d }}",
                     kFs22Blank, line("\\i \\tab Seen\\par"), kFs22Blank, kFs22Blank,
                     "\\tab{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/sketch-1.bmp\"  "
                     "\\\\* mergeformat \\\\d }}",
                     kFs22Blank, line("\\i \\tab \\par"), kFs22Blank}));
}

// The finding is unticked but has addsum="yes", and it still appears under Exterior, so the
// summary's items depend on addsum and not on chk.
TEST_F(RtfReport, SummaryAndRecommendedReading) {
    prefs.setText(u"TopSectionSummary", "Top\r\n\r\n");
    prefs.setText(u"RecommendedReading", "Read");
    general().findChild("Summary").setChildValue("OverallRating", "7");
    general().findChild("Summary").setChildValue("Comments", "Good");
    setSection(2,
               "<Observations name=\"Observations\"><Component name=\"C\">"
               "<Narrative name=\"a\" chk=\"no\" addsum=\"yes\">Rot</Narrative></Component></Observations>");
    docs.documentsList().loadFromData(
        "<Documents><Document reference=\"Link\" chk=\"yes\"><Title>Radon</Title><Topic>Gas</Topic>"
        "<Website>https://epa.gov/x y</Website><File>Not Applicable</File></Document></Documents>");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const auto line = [](const QString& text) { return "\\plain \\f3\\fs22 " + text; };
    // The explanation comes from the preferences and passes through rtfText, so the expectation
    // follows the configured wording and its escaping. The rating itself only shows in the picture
    // name: 7 gives images/sr7.bmp.
    const QString explanation = rtfText(prefs.item(TzvConfig::OverallRatingPosition).text());
    EXPECT_EQ(linesFrom("\\plain \\f3\\fs30 \\cbpat5\\b Report Summary\\par", 19),
              QStringList(
                  {"\\plain \\f3\\fs30 \\cbpat5\\b Report Summary\\par", "\\pard \\ql", kFs22Blank,
                   line("Top\\par  \\par"), kFs22Blank, line("\\b Exterior \\par"), line("Rot \\par"),
                   kFs22Blank, kFs22Blank, kFs22Blank, line("\\b Overall Rating\\par"),
                   line(explanation + " \\par"), kFs22Blank,
                   "\\tab{\\field\\fldpriv\\flddirty {\\*\\fldinst INCLUDEPICTURE \"images/sr7.bmp\"  \\\\* "
                   "mergeformat \\\\d }}",
                   kFs22Blank, kFs22Blank, line("\\b Comments\\par"), line("Good \\par"), kFs22Blank}));
    // The file name "Not Applicable" neither stops the run nor adds a line. In the website field
    // the target has its space encoded as %20, while the visible text keeps it. The final brace is
    // the one that closes the document.
    EXPECT_EQ(
        linesFrom("\\plain \\f3\\fs30 \\cbpat5\\b Recommend Reading\\par", 12),
        QStringList({"\\plain \\f3\\fs30 \\cbpat5\\b Recommend Reading\\par", "\\pard \\ql", kFs22Blank,
                     line("Read \\par"), "\\pard \\ql\\tql\\tx1250\\fi-1251\\li1250", kFs22Blank,
                     "\\plain \\f3\\fs20 Title : \\tab Radon \\par",
                     "\\plain \\f3\\fs20 Topic: \\tab Gas \\par", "\\plain \\f3\\fs20 Website : \\tab ",
                     "{\\field{\\*\\fldinst { HYPERLINK \"https://epa.gov/x%20y\" }}{\\fldrslt{{\\ul\\cf4\\f3"
                     "\\fs20 https://epa.gov/x y\\par}}}}",
                     "\\plain \\f3\\fs20 \\par", "}"}));
}

// Linked addresses are searched for unencoded, so linkedWebsites() must hold addresses that
// percent-encoding leaves unchanged.
TEST_F(RtfReport, OnlyWebAndMailAddressesBecomeLinks) {
    linkEveryWebsite();
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);
    const QByteArray rtf = readFile(outputPath("report.rtf"));
    for (const QString& site : linkedWebsites())
        EXPECT_TRUE(rtf.contains("HYPERLINK \"" + site.toLatin1() + "\"")) << site.toStdString();
    for (const QString& site : unlinkedWebsites()) {
        EXPECT_TRUE(rtf.contains("\\plain \\f3\\fs20 " + rtfText(site).toLatin1() + " \\par"))
            << site.toStdString();
        // The closing quote is left out here, so a link that merely begins with the address also
        // fails the test.
        EXPECT_FALSE(rtf.contains("HYPERLINK \"" + site.toLatin1())) << site.toStdString();
    }
}

TEST_F(RtfReport, TextsAreEscapedToSevenBits) {
    const XmlElement client1 = general().findChild("Client_Information").findChild("Client1");
    client1.setChildValue("Firstname", QString::fromUtf8("Ren\u00e9e \u20ac \u6f22 \U0001F600"));
    client1.setChildValue("Lastname", "\\{x}");
    prefs.setText(u"Email", "a b@x.org");
    ASSERT_EQ(run().outcome, GenerationResult::Outcome::Completed);

    const QByteArray bytes = readFile(outputPath("report.rtf"));
    // The cast is needed where char is signed: a byte such as 0xE9 would be negative there and
    // pass the comparison.
    EXPECT_TRUE(
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const QStringList lines = document();
    EXPECT_TRUE(lines.contains(
        "\\plain \\f3\\fs24 \\b Ren\\'e9e \\'80 \\u28450? \\u-10179?\\u-8704? \\\\\\{x\\}\\par"));
    EXPECT_TRUE(
        lines.contains("{\\field{\\*\\fldinst { HYPERLINK \"mailto:a%20b@x.org\" }}{\\fldrslt{{\\ul\\cf4\\f1"
                       "\\fs20 a b@x.org}}}}"));
}

// A listed document that cannot be found ends the run with Stopped, not Cancelled. A cancelled run
// still saves what it has, but here no report may appear. The two spaces at the end of the message
// are part of the expected text.
TEST_F(RtfReport, AMissingDocumentStopsTheRunBeforeSaving) {
    docs.documentsList().loadFromData(
        "<Documents><Document reference=\"Include\" chk=\"yes\"><Title>T</Title>"
        "<File>gone.pdf</File></Document></Documents>");
    const GenerationResult result = run();
    EXPECT_EQ(result.outcome, GenerationResult::Outcome::Stopped);
    EXPECT_EQ(result.message, "Source file not found: " + documentsFolder + "/gone.pdf  ");
    EXPECT_FALSE(QFile::exists(outputPath("report.rtf")));
}

// No report is generated first: openResult only needs the path.
TEST_F(RtfReport, OpensTheDocumentThroughTheDesktop) {
    FakeDesktop desktop;
    const RtfReportGenerator generator(sources());
    generator.openResult(desktop);
    // Must be an ASSERT, because the next lines index the first call.
    ASSERT_EQ(desktop.calls.size(), 1);
    // The path may be the target itself or the first argument of a program that opens it. value(0)
    // gives an empty string when there are no arguments, where indexing would fail.
    EXPECT_TRUE(desktop.calls[0].target.endsWith("/Report/report.rtf") ||
                desktop.calls[0].arguments.value(0).endsWith("/Report/report.rtf"));
    EXPECT_EQ(generator.caption(), "Generating RTF Report...");
}

// The repair list: which findings it takes, their order, and its CSV.
#include "output/repairlist.h"
#include "reportfixture.h"

using namespace tavistra;
using namespace tavistra::test;

namespace {

using RepairList = ReportFixture;

// Two stages are checked separately: repairItems() picks and sorts findings from section XML, and
// repairListCsv() turns finished items into bytes. The first test stores narratives in several
// sections and compares the resulting rows; the second fills items by hand, so that the expected
// file can be written out in full and no XML is involved. This helper wraps components in the
// element that makes their narratives observations.
QString observations(const QString& components) {
    return "<Observations name=\"Observations\">" + components + "</Observations>";
}

} // namespace

// Only ticked observations with a severity or a recommendation are listed: the most severe first, then
// those with a recommendation alone, each group in report order.
TEST_F(RepairList, TakesTickedFindingsWithASeverityOrARecommendationMostSevereFirst) {
    // Each narrative that must be left out fails for one reason: it is in a description, is
    // unticked, has an empty recommendation and no severity, has an unknown severity, or has no
    // text. The spaces around "Flashing" are there to be trimmed.
    setSection(
        1,
        "<Description name=\"Description\"><Component name=\"Covering\">"
        "<Narrative name=\"Not a finding\" chk=\"yes\" severity=\"safety\">Shingles.</Narrative>"
        "</Component></Description>" +
            observations(
                "<Component name=\" Flashing \">"
                "<Narrative name=\"Loose\" chk=\"yes\" severity=\"repair\" location=\"North side\" "
                "advise=\"Repair\" priority=\"High\" cost=\"&lt;100\" photo=\"old\\path\\loose.jpg\">"
                "Lifted at the chimney.\r\nWater may enter.</Narrative>"
                "<Narrative name=\"Unticked\" chk=\"no\" severity=\"safety\" advise=\"Fix\">Not seen."
                "</Narrative>"
                "<Narrative name=\"Moss\" chk=\"yes\" severity=\"maintenance\">Some moss.</Narrative>"
                "</Component><Component name=\"Gutters\">"
                "<Narrative name=\"Sagging\" chk=\"yes\" advise=\"Refasten\" photo=\"\" photo2=\"sag.bmp\">"
                "Sags.</Narrative>"
                "<Narrative name=\"Clean\" chk=\"yes\" advise=\"\">Clean.</Narrative>"
                "<Narrative name=\"Minor\" chk=\"yes\" severity=\"minor\">Unknown severity.</Narrative>"
                "<Narrative name=\"No text\" chk=\"yes\" severity=\"safety\"></Narrative>"
                "</Component>"));
    // The sections are stored in the order 1, 5, 3, 2, so the result cannot owe its order to that
    // of the calls. The two safety hazards must come out as section 2, Exterior, before section 5,
    // Heating.
    setSection(5,
               observations("<Component name=\"Furnace\"><Narrative name=\"Cracked exchanger\" chk=\"yes\" "
                            "severity=\"safety\">Carbon monoxide risk.</Narrative></Component>"));
    setSection(3, observations("<Component name=\"Foundation\"><Narrative name=\"Crack\" chk=\"yes\" "
                               "severity=\"major\" advise=\"Evaluate\">Wide crack.</Narrative></Component>"));
    setSection(2, observations("<Component name=\"Steps\"><Narrative name=\"Trip hazard\" chk=\"yes\" "
                               "severity=\"safety\">Uneven.</Narrative></Component>"));

    const QList<RepairItem> items = repairItems(docs);
    QStringList listed;
    // The first four cells are severity, section, component and finding. An item without a
    // severity has an empty first cell, so its joined text starts with " | ".
    for (const RepairItem& item : items)
        listed << item.cells().mid(0, 4).join(" | ");
    EXPECT_EQ(listed, QStringList({
                          "Safety Hazard | Exterior | Steps | Trip hazard",
                          "Safety Hazard | Heating | Furnace | Cracked exchanger",
                          "Major Defect | Structure | Foundation | Crack",
                          "Repair | Roofing | Flashing | Loose",
                          "Maintenance / Monitor | Roofing | Flashing | Moss",
                          " | Roofing | Gutters | Sagging",
                      }));
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[5].severity, Severity::None);
    EXPECT_EQ(items[5].photo, "sag.bmp") << "the first photo it has, wherever it is stored";
    // The comment keeps its line break, and the photo's stored path is cut to its file name.
    EXPECT_EQ(items[3].cells(), QStringList({"Repair", "Roofing", "Flashing", "Loose",
                                             "Lifted at the chimney.\r\nWater may enter.", "North side",
                                             "Repair", "High", "<100", "loose.jpg"}));
}

// Each field as the CSV holds it, in the record of a finding whose name it is.
TEST_F(RepairList, CsvQuotesFieldsKeepsTheirTextAndDisarmsFormulas) {
    // A field is quoted only if it holds a comma, a quote or a line break, and quotes inside are
    // doubled. A leading =, +, -, @, tab or carriage return gets an apostrophe first, so =A1,"B"
    // becomes '=A1,"B" and then "'=A1,""B""". In "a=b" the sign is not first, so nothing is added.
    // The expected bytes of the accented name are split into two literals because a hex escape
    // would otherwise take in the "e" after it.
    const struct {
        QString name;
        QByteArray field;
    } cases[] = {
        {"Plain", "Plain"},
        {"", ""},
        {QString::fromUtf8("Ren\u00e9e\u2019s porch \u00e9t\u00e9"),
         "Ren\xc3\xa9"
         "e\xe2\x80\x99s porch \xc3\xa9t\xc3\xa9"},
        {"a, b", "\"a, b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"two\nlines", "\"two\nlines\""},
        {"a=b", "a=b"},
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@cmd", "'@cmd"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=A1,\"B\"", "\"'=A1,\"\"B\"\"\""},
    };
    QList<RepairItem> items;
    // The file starts with a UTF-8 byte order mark, and each record, the header included, ends in
    // a carriage return and line feed.
    QByteArray expected = "\xEF\xBB\xBFSeverity,Section,Component,Finding,Comment,Location,Recommendation,"
                          "Priority,Cost,Photo\r\n";
    for (const auto& c : cases) {
        RepairItem item;
        item.severity = Severity::Maintenance;
        item.section = "Roofing";
        // The other fields stay empty but keep their commas: one empty component before the
        // finding and six empty columns after it, ten columns in all.
        item.finding = c.name;
        items << item;
        expected += "Maintenance / Monitor,Roofing,," + c.field + ",,,,,,\r\n";
    }
    EXPECT_EQ(repairListCsv(items), expected);
}

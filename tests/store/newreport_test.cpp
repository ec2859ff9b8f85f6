/*
 * Follows a new report from the typed record to its files: checking and finishing the record,
 * filling the general document from it, loading the master templates and placing the house photo.
 * The fill tests load the shipped general.xml, run a fill function on the document in memory and
 * read the result back through GeneralInfo. Expected failures are caught as Error and compared by
 * message.
 */
#include "store/newreport.h"
#include "store/reportdocuments.h"
#include "support/error.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using TItem = TInspections::TItem;

namespace {

const QString masterGeneral = test::resourcesDir() + "/Templates/general.xml";

TItem fullRecord() {
    TItem r;
    int n = 0;
    // Each text is its field name plus a running number from 1, so a value that lands in the wrong
    // element names the field it came from.
    for (const auto& field : TItem::textFields())
        r.*field.member = QString::fromLatin1(field.name) + QString::number(++n);
    // Filling an empty EndTime parses this field, and a generated text would be refused as a time.
    r.InspectTime = "11:00 PM";
    return r;
}

} // namespace

TEST(NewReport, EndTimeIsTwoAndAHalfHoursLaterWithoutTheDay) {
    const struct {
        const char* start;
        // 9:45 PM plus two and a half hours is 12:15 AM: the time wraps at midnight and the result
        // carries no hint of the next day.
        const char* end;
    } cases[] = {{"11:00 PM", "1:30 AM"}, {"8:00 AM", "10:30 AM"}, {"9:45 PM", "12:15 AM"}};
    for (const auto& c : cases)
        EXPECT_EQ(inspectionEndTime(c.start), c.end) << c.start;
    try {
        inspectionEndTime("soon");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "'soon' is not a valid time");
    }
}

TEST(NewReport, FillWritesEveryFieldWhereItBelongs) {
    XmlDocument general;
    general.load(masterGeneral);
    const TItem r = fullRecord();
    // A new report starts as not completed, and without metric units Fahrenheit is "Yes" and
    // Celcius "No". The two are separate elements, so both have to be written.
    fillGeneralFromRecord(general, r, {/*useMetric=*/false, /*newReport=*/true});
    const GeneralInfo info(general);
    const XmlElement root = info.root();
    EXPECT_EQ(root.childValue("Completed"), "No");
    EXPECT_EQ(info.reportNo(), r.ReportNo);
    EXPECT_EQ(info.inspectionDate(), r.InspectDate);
    EXPECT_EQ(info.client(1).childValue("Salutation"), r.Salute1);
    EXPECT_EQ(info.client(2).childValue("Lastname"), r.LastName2);
    // Keys such as "Moblile" and "Celcius" are element names in the stored document. Spelling them
    // differently here would ask for another element.
    EXPECT_EQ(info.client("Moblile"), r.MobilePhone);
    EXPECT_EQ(info.client("Booked_By"), r.BookedBy);
    EXPECT_EQ(info.clientAddress().childValue("Country"), r.CurrentCountry);
    EXPECT_EQ(info.siteAddress().childValue("Country"), r.InspectionCountry);
    EXPECT_EQ(info.siteAddress().childValue("Addr2"), r.InspectionAddr2);
    EXPECT_EQ(info.inspector("InspectorNote"), r.Notes);
    EXPECT_EQ(info.inspector("InspectionTaxes"), r.Taxes);
    EXPECT_EQ(info.site("YearBuilt"), r.YearBuilt);
    EXPECT_EQ(info.site("Celcius"), "No");
    EXPECT_EQ(info.site("Fahrenheit"), "Yes");
    EXPECT_EQ(info.site("StartTime"), "11:00 PM");
    EXPECT_EQ(info.site("EndTime"), "1:30 AM");
    // The record has no photo and no rating of its own, so these two are defaults that filling
    // supplies.
    EXPECT_EQ(info.site("Photo"), "generichouse.bmp");
    EXPECT_EQ(info.overallRating().value(), "7");
    EXPECT_EQ(info.summary().childValue("Comments"), QString()); // not a field: untouched
}

TEST(NewReport, FilledTimesPhotoAndRatingAreKept) {
    XmlDocument general;
    general.load(masterGeneral);
    // The element refers to the node inside the document and is no copy: values set here are seen
    // by the fill below, and the same handle reads the result afterwards.
    const XmlElement site = GeneralInfo(general).siteInformation();
    site.setChildValue("StartTime", "9:00 AM");
    // "noon" would not parse as a time, so its survival shows that filled text is left alone
    // without being read.
    site.setChildValue("EndTime", "noon");
    site.setChildValue("Photo", "house.bmp");
    GeneralInfo(general).overallRating().setValue("3");
    TItem r = fullRecord();
    r.InspectTime = "not a time"; // EndTime is filled, so the time is never read
    fillGeneralFromRecord(general, r, {true, /*newReport=*/false});
    EXPECT_EQ(site.childValue("StartTime"), "9:00 AM");
    EXPECT_EQ(site.childValue("EndTime"), "noon");
    EXPECT_EQ(site.childValue("Photo"), "house.bmp");
    EXPECT_EQ(site.childValue("Celcius"), "Yes");
    EXPECT_EQ(GeneralInfo(general).overallRating().value(), "3");
}

TEST(NewReport, FillFromTheIndexNeedsTheRecord) {
    XmlDocument general;
    general.load(masterGeneral);
    TInspections index;
    index.add().ReportNo = "RPT000001";
    index.item(0).InspectTime = "8:00 AM";
    // The copy is taken before add(), since adding may move the records and leave a reference to
    // item 0 dangling.
    const TItem copy = index.item(0);
    index.add() = copy;
    index.item(1).FirstName1 = "second";
    index.item(0).FirstName1 = "first";
    // Both records carry the same number; the first one supplies the data, as in the other lookups
    // of the index.
    fillGeneralFromIndex(general, index, "RPT000001", {});
    EXPECT_EQ(GeneralInfo(general).client(1).childValue("Firstname"), "first");
    try {
        fillGeneralFromIndex(general, index, "RPT000009", {});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Could not find inspection record to update.");
    }
}

TEST(NewReport, SetupChecksInTheirOrderAndABlankPasses) {
    TItem r;
    // All problems are returned together, in the order of the checks, so the order of this list
    // matters as well as its texts.
    EXPECT_EQ(setupRecordProblems(r, false, false),
              QStringList({"Inspection date cannot be an empty value (blank).",
                           "Inspection time cannot be an empty value (blank).",
                           "First name cannot be an empty value (blank).",
                           "Last name cannot be an empty value (blank).",
                           "Phone number cannot be an empty value (blank).",
                           "Site address cannot be an empty value (blank).",
                           "Site city cannot be an empty value (blank)."}));
    // Only an empty text is a problem. A single blank passes here, because nothing is trimmed
    // before the check.
    r.FirstName1 = " ";
    r.LastName1 = "Lee";
    r.InspectionAddr1 = "1 Main";
    r.InspectionCity = "X";
    // The record's own date and time are still empty, yet their messages are gone: these two
    // checks go by the flags passed in.
    EXPECT_EQ(setupRecordProblems(r, true, true),
              QStringList{"Phone number cannot be an empty value (blank)."});
    EXPECT_EQ(recordSetupCaption(), "Record Setup");
}

TEST(NewReport, FinishTrimsEveryTextAndClearsTheSpares) {
    // The full record has text in every spare field, so the clearing below can be seen.
    TItem r = fullRecord();
    r.Completed = true;
    r.FirstName1 = " \t Ann\r\n";
    // The control character at the front is cut off like a blank, while the line break inside the
    // text stays.
    r.Notes = "\x01line one\r\nline two  ";
    finishSetupRecord(r);
    EXPECT_EQ(r.FirstName1, "Ann");
    EXPECT_EQ(r.Notes, "line one\r\nline two");
    EXPECT_FALSE(r.Completed);
    EXPECT_TRUE(r.C1.isEmpty() && r.C3.isEmpty() && r.E39.isEmpty() && r.E41.isEmpty());
    // No-break spaces are kept. QString::trimmed() would remove them, so it cannot take the place
    // of this function.
    EXPECT_EQ(trimSetupText(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
}

TEST(NewReport, MasterTemplatesAndHousePhoto) {
    QTemporaryDir dir;
    ReportDocuments docs;
    try {
        loadMasterTemplates(docs, dir.filePath("none"), "R1");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Master template directory could not be found.");
    }
    loadMasterTemplates(docs, test::resourcesDir() + "/Templates", "R1");
    // The general document is left without a report number, while the documents list and the
    // sections are stamped with it.
    EXPECT_FALSE(docs.general().documentElement().hasAttribute("reportno"));
    EXPECT_EQ(docs.documentsList().documentElement().attribute("reportno"), "R1");
    EXPECT_EQ(docs.section(9).documentElement().attribute("reportno"), "R1");

    const QString report = dir.filePath("R1");
    // The report folder does not exist yet; the call has to create it together with Images before
    // copying.
    prepareHousePhoto(report, test::resourcesDir() + "/Images");
    EXPECT_TRUE(QFile::exists(report + "/Images/generichouse.bmp"));
    QFile photo(report + "/Images/generichouse.bmp");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    photo.write("mine");
    photo.close();
    prepareHousePhoto(report, test::resourcesDir() + "/Images"); // an existing photo stays
    // Four bytes are the length of "mine"; copying the shipped bitmap again would have changed the
    // size.
    EXPECT_EQ(photo.size(), 4);

    QFile blocker(dir.filePath("R2"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the report folder would be
    blocker.close();
    try {
        prepareHousePhoto(dir.filePath("R2"), test::resourcesDir() + "/Images");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Could not create image directory: " + dir.filePath("R2/Images"));
    }
}

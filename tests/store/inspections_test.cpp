/*
 * Pins the byte layout of the inspection index and the behaviour of its lookups, edits, file
 * access and report list. Expected streams are put together by hand as kHead, the records and
 * kTail, then compared with write() or handed to read(). Round trips compare whole Items lists, so
 * a lost or swapped field shows up as a difference. A fault in the data surfaces as
 * StreamReadError, while the records read up to that point stay in the index.
 */
#include "store/componentstream.h"
#include "store/inspections.h"
#include "store/reportlist.h"
#include "streambytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

using TItem = TInspections::TItem;

// Ends with the byte that opens the record list, so a test can append its records directly after
// it.
const QByteArray kHead = streamHead("TInspections", "Inspections1") + ss("Items") + '\x0E';
// The leading zero byte closes the record list. Leaving it out would make the reader take the tail
// for another record.
const QByteArray kTail = '\0' + streamTail(120, 456);

// A record with every field set, distinct per field.
TItem fullRecord(int n) {
    TItem item;
    // Odd numbers give completed records, even ones open records, so a run of several covers both
    // values of the flag.
    item.Completed = n % 2 == 1;
    int i = 0;
    // The field name keeps values distinct within a record, and n shifts the number between
    // records: the third field ends in "-2" in record 0 and in "-3" in record 1.
    for (const auto& field : TItem::textFields())
        item.*field.member = QStringLiteral("%1-%2").arg(field.name).arg(n + i++);
    // These two replace the generated texts to bring in a non-ASCII letter and an embedded line
    // break.
    item.FirstName1 = QStringLiteral("Jos\u00E9");
    item.PaymentNote = QStringLiteral("line 1\r\nline 2");
    return item;
}

TInspections readIndex(const QByteArray& bytes) {
    TInspections index;
    index.read(bytes, QStringLiteral("reports.dat"));
    return index;
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a failure
// ends the helper but not the calling test. The file is closed when the helper returns, so the
// data can be read right away.
void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

TEST(Inspections, EmptyIndexLayout) {
    // Hex text keeps a mismatch readable in the test output, where raw bytes would not be.
    EXPECT_EQ(TInspections().write().toHex(' '), (kHead + kTail).toHex(' '));
    EXPECT_EQ(readIndex(kHead + kTail).count(), 0);
}

TEST(Inspections, RecordLayouts) {
    TInspections index;
    index.add();
    TItem& second = index.add();
    second.Completed = true;
    second.ReportNo = QStringLiteral("RPT000001");
    second.FirstName1 = QStringLiteral("Jos\u00E9");
    // 256 characters is one more than a single byte can count, so this text needs the form with a
    // four-byte length.
    second.Notes = QString(256, QLatin1Char('n'));
    // Each record opens with 0x01 and closes with a zero byte. The flag is always written, 0x08
    // for false and 0x09 for true, even when the record has nothing else. A text outside ASCII is
    // stored as UTF-8 with its length in bytes: "José" has four letters but takes le32(5).
    const QByteArray expected = kHead +
                                // every text empty: only the flag
                                '\x01' + ss("Completed") + '\x08' + '\0' +
                                // texts in table order, each only when not empty
                                '\x01' + ss("Completed") + '\x09' + ss("ReportNo") + str("RPT000001") +
                                ss("FirstName1") + '\x14' + le32(5) + "Jos\xC3\xA9" + ss("Notes") + '\x0C' +
                                le32(256) + QByteArray(256, 'n') + '\0' + kTail;
    EXPECT_EQ(index.write().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(readIndex(expected).Items, index.Items);
}

TEST(Inspections, EveryFieldRoundTrips) {
    TInspections index;
    // A name other than the default proves that the name is read from the stream.
    index.Name = QStringLiteral("Inspections2");
    for (int n = 0; n < 3; ++n)
        index.Items.push_back(fullRecord(n));
    const TInspections back = readIndex(index.write());
    EXPECT_EQ(back.Name, "Inspections2");
    EXPECT_EQ(back.Items, index.Items);
    EXPECT_EQ(back.item(0).FirstName1, QStringLiteral("Jos\u00E9"));
}

TEST(Inspections, ReadingIsLenientWhereTheWritersDiffer) {
    // Fields in any order and any case, missing fields, the flag as an identifier, an index before the
    // record, a text in UTF-16 and one in the code page, another class name.
    const QByteArray bytes = streamHead("TSomethingElse", "Index9") + ss("Items") + '\x0E' +
                             QByteArray("\x02\x00", 2) + '\x01' + ss("LASTNAME1") + str("M\xFCller") +
                             ss("ReportNo") + str("RPT000007") + ss("Completed") + '\x07' + ss("True") +
                             ss("Notes") + '\x12' + le32(2) + QByteArray("h\x00i\x00", 4) + '\0' + '\0' +
                             streamTail(120, 456);
    // The UTF-16 text counts characters and not bytes: le32(2) is followed by four bytes for "hi".
    // In LastName1 the single byte 0xFC is not valid UTF-8 and must come out as "ü".
    const TInspections index = readIndex(bytes);
    EXPECT_EQ(index.Name, "Index9");
    ASSERT_EQ(index.count(), 1);
    EXPECT_TRUE(index.item(0).Completed);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000007");
    EXPECT_EQ(index.item(0).LastName1, QStringLiteral("M\u00FCller"));
    EXPECT_EQ(index.item(0).Notes, "hi");
    EXPECT_EQ(index.item(0).FirstName1, "");
}

TEST(Inspections, ReadingReplacesTheRecordsAndKeepsThoseReadBeforeAFault) {
    TInspections index;
    index.add().ReportNo = QStringLiteral("OLD");
    index.read(kHead + kTail, QStringLiteral("reports.dat"));
    EXPECT_EQ(index.count(), 0) << "an empty file list must not leave older records";

    // The first record is complete; the second has its number and then a field name that the
    // record does not know.
    const QByteArray damaged = kHead + '\x01' + ss("ReportNo") + str("RPT000001") + '\0' + '\x01' +
                               ss("ReportNo") + str("RPT000002") + ss("Colour") + str("red");
    try {
        index.read(damaged, QStringLiteral("reports.dat"));
        FAIL() << "no read error";
    } catch (const StreamReadError& error) {
        // The offset points at the start of the unknown field name, not behind it, so the message
        // leads to the exact spot in the file.
        EXPECT_EQ(error.offset(), damaged.indexOf(ss("Colour")));
        EXPECT_TRUE(error.reason().contains("\"Colour\""));
    }
    // The second record counts although its end was never reached: fields are stored as they are
    // read, so its number is already in place.
    ASSERT_EQ(index.count(), 2);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000001");
    EXPECT_EQ(index.item(1).ReportNo, "RPT000002");
}

TEST(Inspections, LookupsDeletionAndTheCompletedFlag) {
    TInspections index;
    // One number occurs twice and another differs only in case, so the lookups below show which
    // record wins.
    for (const char* number : {"RPT000001", "RPT000002", "RPT000001", "rpt000002"})
        index.add().ReportNo = QString::fromLatin1(number);
    index.item(2).Inspector = QStringLiteral("second");

    EXPECT_EQ(index.indexOf(QStringLiteral("RPT000001")), 0);
    EXPECT_EQ(index.indexOf(QStringLiteral("RPT000009")), -1);
    // Lookup is case-sensitive: the lower-case number finds record 3, not record 1. The shortened
    // number after it finds nothing, so a prefix is no match either.
    EXPECT_EQ(index.find(QStringLiteral("rpt000002")), &index.item(3));
    EXPECT_EQ(index.find(QStringLiteral("RPT00000")), nullptr);

    EXPECT_TRUE(index.markCompleted(QStringLiteral("RPT000001")));
    EXPECT_TRUE(index.item(0).Completed);
    EXPECT_FALSE(index.item(2).Completed) << "only the first record with the number";
    EXPECT_FALSE(index.markCompleted(QStringLiteral("RPT000009")));

    TItem& item = index.item(0);
    item.C1 = item.C2 = item.C3 = item.E39 = item.E40 = item.E41 = QStringLiteral("spare");
    // Only the flag and the six spare texts are reset; the report number and the other typed data
    // have to survive.
    item.clearForSetup();
    EXPECT_FALSE(item.Completed);
    EXPECT_TRUE(item.C1.isEmpty() && item.C2.isEmpty() && item.C3.isEmpty());
    EXPECT_TRUE(item.E39.isEmpty() && item.E40.isEmpty() && item.E41.isEmpty());
    EXPECT_EQ(item.ReportNo, "RPT000001");

    // Both records with this number go, from positions 0 and 2. The former records 1 and 3 move up
    // to 0 and 1.
    EXPECT_EQ(index.removeAll(QStringLiteral("RPT000001")), 2);
    ASSERT_EQ(index.count(), 2);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000002");
    index.removeAt(0);
    EXPECT_EQ(index.item(0).ReportNo, "rpt000002");
    EXPECT_THROW(index.removeAt(5), std::out_of_range);
}

TEST(Inspections, Files) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reports.dat");
    TInspections index;
    index.add().ReportNo = QStringLiteral("KEEP");
    // This differs from reading an empty list, which clears the index: with no file there is
    // nothing to replace the records with.
    index.loadFromFile(path);
    EXPECT_EQ(index.count(), 1) << "a missing file leaves the index as it is";

    index.Items = {fullRecord(1), fullRecord(2)};
    index.saveToFile(path);
    TInspections loaded;
    loaded.loadFromFile(path);
    EXPECT_EQ(loaded.Items, index.Items);

    // Saving does not create missing parent folders; it throws.
    EXPECT_THROW(index.saveToFile(dir.filePath("missing/reports.dat")), Error);

    // Cutting off the last 40 bytes breaks the end of the stream after the second record has
    // begun, so both records are still counted.
    QFile::resize(path, QFileInfo(path).size() - 40);
    TInspections damaged;
    EXPECT_THROW(damaged.loadFromFile(path), StreamReadError);
    EXPECT_EQ(damaged.count(), 2) << "the records read before the fault stay";
    EXPECT_TRUE(QFileInfo::exists(path + ".damaged"));

    // This text lacks even the stream header, so the fault comes at the very start and not between
    // records.
    writeFile(path, "not a stream");
    EXPECT_THROW(damaged.loadFromFile(path), StreamReadError);
}

TEST(ReportList, FilterHeadingsColumnsAndRows) {
    TInspections index;
    // Both records are made before references to them are taken, because growing the list later
    // could move them.
    index.Items.resize(2);
    TItem& first = index.item(0);
    first.ReportNo = QStringLiteral("RPT000001");
    first.FirstName1 = QStringLiteral("Ann");
    first.LastName1 = QStringLiteral("Lee");
    first.InspectionAddr1 = QStringLiteral("1 Main St");
    first.InspectionCity = QStringLiteral("Kingston");
    first.HomePhone = QStringLiteral("555-0100");
    TItem& second = index.item(1);
    second.ReportNo = QStringLiteral("RPT000002");
    second.Completed = true;

    // The texts follow the column order: position 3 holds "1 Main St", and column 3 is "Site
    // Address". The seventh text is a single space and not empty, which an exact comparison has to
    // allow for.
    const QStringList texts = reportListTexts(first);
    EXPECT_EQ(texts,
              (QStringList{"RPT000001", "", "", "1 Main St", "Kingston", "Ann Lee", " ", "555-0100", ""}));

    struct Case {
        ReportFilter filter;
        const char* heading;
        std::vector<int> positions;
    } cases[] = {
        {ReportFilter::Upcoming, "Upcoming Inspections", {0}},
        {ReportFilter::Completed, "Completed Inspections", {1}},
        {ReportFilter::All, "All Inspections", {0, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportFilterHeading(c.filter), c.heading);
        std::vector<int> positions;
        // A row's position refers to the index, not to the filtered list: the only row under
        // Completed has position 1. Code that opens a row must use it instead of the row number.
        // Bold marks the inspections that are still open.
        for (const ReportListRow& row : reportListRows(index, c.filter)) {
            positions.push_back(row.position);
            EXPECT_EQ(row.bold, !index.item(row.position).Completed);
        }
        EXPECT_EQ(positions, c.positions) << c.heading;
    }

    // Creating the report of an upcoming inspection moves it out of the Upcoming list.
    index.markCompleted(QStringLiteral("RPT000001"));
    EXPECT_TRUE(reportListRows(index, ReportFilter::Upcoming).empty());
    EXPECT_EQ(reportListEmptyText(), "There are no inspections to display.");

    const auto& columns = reportListColumns();
    EXPECT_EQ(columns[0].caption, "Report No");
    EXPECT_EQ(columns[3].caption, "Site Address");
    EXPECT_EQ(columns[3].width, 160);
    EXPECT_EQ(columns[8].caption, "Client Cell");
    EXPECT_EQ(columns[8].width, 95);
}

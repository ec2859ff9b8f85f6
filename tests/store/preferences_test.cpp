/*
 * Pins the built-in preference list, the byte layout of the stored preferences, typed access by
 * name and the completion of short or damaged files. A store is an ordered list of name and value
 * pairs: lookups go by name, but completion goes by position, so the order of the built-in list is
 * part of the file format. loadAndComplete() joins the two steps, reading what the file offers and
 * then appending the missing tail, even when the read fails.
 */
#include "store/preferences.h"
#include "streambytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

using TItem = TzvConfig::TItem;

const QByteArray kHead = streamHead("TzvConfig", "zvConfig1") + ss("Items") + '\x0E';
// The zero byte closes the item list. Version is a property of the store itself and follows the
// list, so it must not be placed in front of that byte.
const QByteArray kTail = '\0' + ss("Version") + str("1.0") + streamTail(16, 392);

// The first `count` built-in items, with every value replaced so that completion can be told apart.
TzvConfig olderStore(int count) {
    TzvConfig store;
    // The remainder lets count go past the built-in list: with 33, the last item takes the name of
    // item 0 again.
    for (int i = 0; i < count; ++i)
        store.Items.push_back({TzvConfig::builtIn().at(i % TzvConfig::builtIn().size()).Name,
                               QStringLiteral("saved %1").arg(i)});
    return store;
}

// The name is encoded here, but the value must arrive already encoded with its type byte, so one
// helper serves texts, flags and numbers alike.
QByteArray itemBytes(const QByteArray& name, const QByteArray& value) {
    return '\x01' + ss("Name") + str(name) + ss("Value") + value + '\0';
}

} // namespace

TEST(ZvConfig, BuiltInList) {
    const TzvConfig::TItems& items = TzvConfig::builtIn();
    // Later code and stored files address items by position, so a new preference can only go at
    // the end; inserting one would shift the meaning of every item after it.
    ASSERT_EQ(items.size(), 32u);
    const QStringList names = {"CompanyName",
                               "Address1",
                               "Address2",
                               "City",
                               "Province",
                               "Zip",
                               "Country",
                               "Phone",
                               "Fax",
                               "Email",
                               "Website",
                               "Inspector",
                               "GeneralPageHeader",
                               "FirstPageFooter",
                               "AllPagesFooter",
                               "TopSectionSummary",
                               "OverallRating",
                               "AutoSave",
                               "ReportPrefix",
                               "DefaultProvince",
                               "DefaultCountry",
                               "UseMetric",
                               "InspectionFee",
                               "InspectionTaxRate",
                               "PaymentMethod",
                               "PaymentStatus",
                               "LastReportNo",
                               "AutoSpellCheck",
                               "RecommendedReading",
                               "EmailSubject",
                               "EmailBody",
                               "SummaryAmount"};
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(items[i].Name, names[i]) << i;

    const TzvConfig master = TzvConfig::master();
    // CompanyName has no value at all, which is not the same as an empty text, though text() gives
    // "" for both.
    EXPECT_FALSE(master.item(0).hasValue());
    EXPECT_EQ(master.text(u"CompanyName"), "");
    EXPECT_EQ(master.text(u"Province"), "Ontario");
    EXPECT_EQ(master.text(u"Country"), "Canada");
    EXPECT_EQ(master.text(u"AllPagesFooter"),
              QStringLiteral("\u00A9 %YEAR% Copyright %COMPANY%, All Rights Reserved"));
    // This item is reached through its position constant, which ties the constant to the entry in
    // the list.
    EXPECT_EQ(
        master.item(TzvConfig::OverallRatingPosition).text(),
        "The following rating reflects the inspector's opinion on both the original construction quality "
        "and the current condition of the home based on a comparison of similar type homes.");
    EXPECT_TRUE(
        master.text(u"FirstPageFooter").contains("In accordance with your signed contract and subject"));
    EXPECT_TRUE(master.text(u"FirstPageFooter").endsWith("based on the sole observations of the inspector."));
    EXPECT_TRUE(master.text(u"TopSectionSummary")
                    .startsWith("Major concerns and potentially significant expenses "
                                "(greater than $%AMOUNT%) in the near"));
    EXPECT_TRUE(master.text(u"TopSectionSummary").contains("of the readily accessible features at the time"));
    EXPECT_EQ(master.text(u"SummaryAmount"), "1,000");
    EXPECT_TRUE(master.text(u"GeneralPageHeader").endsWith("not considered unusual for a home of this age."));
    EXPECT_TRUE(master.text(u"RecommendedReading")
                    .startsWith("The following reading materials are highly recommended."));
    EXPECT_TRUE(master.text(u"RecommendedReading").endsWith("some of the options for your consideration."));
    // Position 17 is AutoSave and 21 is UseMetric. Comparing the stored value and not text() makes
    // sure that a real flag is held and not a word.
    EXPECT_EQ(master.item(17).Value, StreamValue(false));
    EXPECT_EQ(master.text(u"ReportPrefix"), "RPT");
    EXPECT_EQ(master.item(21).Value, StreamValue(true));
    EXPECT_EQ(master.text(u"InspectionFee"), "$275.00");
    EXPECT_EQ(master.text(u"InspectionTaxRate"), "5");
    EXPECT_EQ(master.text(u"PaymentMethod"), "Cash");
    EXPECT_EQ(master.text(u"PaymentStatus"), "Collect at time of inspection");
    // The last report number starts as an integer 0, the type setInteger() also stores.
    EXPECT_EQ(master.item(TzvConfig::LastReportNoPosition).Value, StreamValue(qint32(0)));
    EXPECT_EQ(master.item(TzvConfig::AutoSpellCheckPosition).Value, StreamValue(false));
    // The texts are kept as single lines; a line break slipping into a long literal would end up
    // in the saved files.
    for (const TItem& item : items)
        EXPECT_FALSE(item.text().contains('\n')) << item.Name.toStdString();
}

TEST(ZvConfig, Layouts) {
    TzvConfig store;
    // Each item exercises another form: no value, non-ASCII text, both flags, a number, an
    // accented word, and finally an empty name with an empty text.
    store.Items = {
        {QStringLiteral("CompanyName"), StreamValue()},
        {QStringLiteral("AllPagesFooter"), TzvConfig::builtIn()[14].Value},
        {QStringLiteral("AutoSave"), true},
        {QStringLiteral("UseMetric"), false},
        {QStringLiteral("LastReportNo"), qint32(200)},
        {QStringLiteral("Province"), QStringLiteral("Qu\u00E9bec")},
        {QString(), QString()},
    };
    // The length written is that of the UTF-8 bytes, which is one more than the number of
    // characters because "©" takes two bytes.
    const QByteArray footer =
        QStringLiteral("\u00A9 %YEAR% Copyright %COMPANY%, All Rights Reserved").toUtf8();
    // An item without a value writes only its name, while an empty text is still written as a
    // value; an empty name is left out. 200 lies above 127, the largest signed byte, so it takes
    // the two-byte form. "Québec" has six letters but seven bytes, hence le32(7). Its literal is
    // split after \xA9 because the letters b, e and c are hex digits and would otherwise be read
    // as part of the escape.
    const QByteArray expected = kHead + '\x01' + ss("Name") + str("CompanyName") + '\0' +
                                itemBytes("AllPagesFooter", '\x14' + le32(footer.size()) + footer) +
                                itemBytes("AutoSave", "\x09") + itemBytes("UseMetric", "\x08") +
                                itemBytes("LastReportNo", '\x03' + le16(200)) +
                                itemBytes("Province", '\x14' + le32(7) +
                                                          "Qu\xC3\xA9"
                                                          "bec") +
                                '\x01' + ss("Value") + str("") + '\0' + kTail;
    EXPECT_EQ(store.write().toHex(' '), expected.toHex(' '));

    TzvConfig back;
    back.read(expected, QStringLiteral("config.dat"));
    EXPECT_EQ(back.Items, store.Items);
    EXPECT_EQ(back.Version, "1.0");
    EXPECT_EQ(back.text(u"Province"), QStringLiteral("Qu\u00E9bec"));
}

TEST(ZvConfig, MasterRoundTrips) {
    const TzvConfig master = TzvConfig::master();
    TzvConfig back;
    back.read(master.write(), QStringLiteral("config.dat"));
    EXPECT_EQ(back.Items, master.Items);
    // A new store is called zvConfig1, so this name can only have come from the stream.
    EXPECT_EQ(back.Name, "zvConfigMaster");
}

TEST(ZvConfig, CompletionByPosition) {
    // Stores below 32 items grow to 32, a full one stays as it is, and one with 33 keeps its extra
    // item: completion appends but does not cut.
    struct Case {
        int count;
        int after;
    } cases[] = {{0, 32}, {27, 32}, {29, 32}, {31, 32}, {32, 32}, {33, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TzvConfig store;
        // The items go through write() and read() first, so completion works on a store as it
        // would come from a file.
        store.read(olderStore(c.count).write(), QStringLiteral("config.dat"));
        store.completeFromBuiltIn();
        ASSERT_EQ(store.count(), c.after);
        for (int i = 0; i < std::min(c.count, c.after); ++i)
            EXPECT_EQ(store.item(i).text(), QStringLiteral("saved %1").arg(i)) << "kept as read";
        // For 32 and 33 items this loop does not run, since nothing is appended.
        for (int i = c.count; i < c.after; ++i)
            EXPECT_EQ(store.item(i), TzvConfig::builtIn()[i]) << "appended from the built-in list";
    }

    // Matched by position, never by name: a store with other names still only gains the missing tail.
    TzvConfig renamed;
    // 27 foreign names fill positions 0 to 26, so only built-in items 27 to 31 are added.
    // CompanyName belongs to position 0, which is taken, and therefore stays absent.
    for (int i = 0; i < 27; ++i)
        renamed.Items.push_back({QStringLiteral("Other%1").arg(i), qint32(i)});
    renamed.completeFromBuiltIn();
    EXPECT_EQ(renamed.count(), 32);
    EXPECT_EQ(renamed.item(27).Name, "AutoSpellCheck");
    EXPECT_EQ(renamed.item(28).Name, "RecommendedReading");
    EXPECT_EQ(renamed.find(u"CompanyName"), nullptr);
}

TEST(ZvConfig, TypedAccessByName) {
    TzvConfig store = TzvConfig::master();
    EXPECT_EQ(store.integer(u"LastReportNo"), 0);
    EXPECT_FALSE(store.flag(u"AutoSave"));
    EXPECT_TRUE(store.flag(u"UseMetric"));
    EXPECT_EQ(store.text(u"UseMetric"), "True");

    store.setInteger(u"LastReportNo", 200);
    store.setFlag(u"AutoSpellCheck", true);
    store.setText(u"CompanyName", QStringLiteral("Acme Inspections"));
    // Reading back by position shows that setting by name changed the existing items in place; the
    // count of 32 confirms that none was appended.
    EXPECT_EQ(store.item(26).Value, StreamValue(qint32(200)));
    EXPECT_EQ(store.text(u"LastReportNo"), "200");
    EXPECT_TRUE(store.item(27).flag());
    EXPECT_EQ(store.item(0).text(), "Acme Inspections");
    EXPECT_EQ(store.count(), 32);

    // Names the store lacks read as nothing; setting one keeps the value at the end.
    EXPECT_EQ(store.text(u"NoSuchName"), "");
    EXPECT_FALSE(store.flag(u"NoSuchName"));
    EXPECT_EQ(store.integer(u"NoSuchName"), 0);
    store.setInteger(u"NoSuchName", 7);
    EXPECT_EQ(store.count(), 33);
    EXPECT_EQ(store.integer(u"NoSuchName"), 7);

    // A flag counts as -1 when read as an integer, and any integer other than 0 counts as a set
    // flag. Texts are accepted as a number with blanks around it, or as true and false in any
    // case.
    struct Case {
        StreamValue value;
        bool flag;
        qint32 integer;
    } conversions[] = {
        {QStringLiteral(" 12 "), true, 12},
        {QStringLiteral("0"), false, 0},
        {QStringLiteral("TRUE"), true, -1},
        {QStringLiteral("false"), false, 0},
        {true, true, -1},
        {qint32(-5), true, -5},
        {StreamValue(), false, 0},
    };
    for (const Case& c : conversions) {
        TItem item{QStringLiteral("X"), c.value};
        EXPECT_EQ(item.flag(), c.flag) << item.text().toStdString();
        EXPECT_EQ(item.integer(), c.integer) << item.text().toStdString();
    }
    // A word that is neither a number nor true or false throws in both conversions. It is not
    // taken as 0, which would silently restart the report numbers.
    TItem word{QStringLiteral("LastReportNo"), QStringLiteral("abc")};
    EXPECT_THROW(word.integer(), Error);
    EXPECT_THROW(word.flag(), Error);
}

TEST(ZvConfig, FilesAndDamage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    TzvConfig store;
    // No file is the normal state at first start, so it raises no error and leaves a complete,
    // usable store.
    store.loadAndComplete(path);
    EXPECT_EQ(store.Items, TzvConfig::builtIn()) << "a missing file gives the built-in list";

    store.setInteger(u"LastReportNo", 41);
    store.saveToFile(path);
    TzvConfig loaded;
    loaded.loadAndComplete(path);
    EXPECT_EQ(loaded.Items, store.Items);

    // Reading clears the store first; a fault keeps what was read, and start-up completes the rest.
    const QByteArray damaged = kHead + itemBytes("CompanyName", str("Acme")) +
                               itemBytes("Address1", str("1 Main")) + '\x01' + ss("Name") + str("Address2") +
                               ss("Colour");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(damaged);
    file.close();
    try {
        loaded.loadAndComplete(path);
        FAIL() << "no read error";
    } catch (const StreamReadError& error) {
        // The unknown name "Colour" fills the last seven bytes, its length byte and six letters,
        // and the offset points at its first byte.
        EXPECT_EQ(error.offset(), damaged.size() - 7);
        EXPECT_TRUE(error.message().contains("config.dat.damaged"));
    }
    // The error reached the caller, yet the store is complete: the missing items are added before
    // the exception leaves loadAndComplete().
    ASSERT_EQ(loaded.count(), 32);
    EXPECT_EQ(loaded.text(u"CompanyName"), "Acme");
    EXPECT_EQ(loaded.text(u"Address1"), "1 Main");
    // Address2 was read as a name without a value. It still occupies position 2, so completion
    // starts at position 3 and does not supply Address2 again.
    EXPECT_EQ(loaded.item(2).Name, "Address2");
    EXPECT_EQ(loaded.item(3), TzvConfig::builtIn()[3]);
    EXPECT_TRUE(QFileInfo::exists(path + ".damaged"));
}

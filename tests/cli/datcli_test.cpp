// tavistra-cli dat dump / dat write, run as the real program.
#include "clirunner.h"
#include "store/contacts.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "streambytes.h"
#include "update/updatedescription.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

using test::CliRun;

// Puts the command group in front, so {"dump", path} runs as "dat dump path"; input becomes the
// program's standard input.
CliRun cli(const QStringList& arguments, const QByteArray& input = {}) {
    return test::CliRunner().run(QStringList{"dat"} + arguments, input);
}

// A file that cannot be opened reads as empty, the same as an empty file, so the tests assert the
// exit code of the write before they compare bytes.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of a JSON object in the order the text gives them.
QStringList keyOrder(const QByteArray& objectText) {
    QStringList keys;
    const QJsonObject object = QJsonDocument::fromJson(objectText).object();
    for (const QString& key : object.keys())
        keys << key;
    // QJsonObject returns its keys sorted by name, so the order in the text has to be recovered
    // from where each quoted key with its colon first stands. For {"b": 1, "a": 2} keys() gives a,
    // b; their positions are 9 and 1, so the result is b, a. This suits a flat object, where a
    // nested one cannot repeat a key earlier.
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        return objectText.indexOf('"' + a.toUtf8() + "\":") < objectText.indexOf('"' + b.toUtf8() + "\":");
    });
    return keys;
}

} // namespace

TEST(DatCli, IndexDumpsInFieldOrderAndWritesBackByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reports.dat");
    TInspections index;
    auto& item = index.add();
    item.ReportNo = QStringLiteral("RPT000001");
    item.FirstName1 = QStringLiteral("Jos\u00E9");
    // A line break and quotes both need escaping in JSON, so this value shows that escaping
    // survives the way out and back.
    item.Notes = QStringLiteral("two\r\nlines \"quoted\"");
    index.add().Completed = true;
    index.saveToFile(path);

    const CliRun dump = cli({"dump", path});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(root["kind"].toString(), "index");
    EXPECT_EQ(root["name"].toString(), "Inspections1");
    const QJsonArray items = root["items"].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toObject()["FirstName1"].toString(), QStringLiteral("Jos\u00E9"));
    EXPECT_EQ(items[1].toObject()["Completed"].toBool(), true);
    // Only three fields were set on this item, so the count shows that fields left at their
    // defaults are dumped too.
    EXPECT_EQ(items[0].toObject().size(), 46);
    // The order is checked on the raw text because the parsed object no longer has it.
    EXPECT_TRUE(dump.out.indexOf("\"kind\"") < dump.out.indexOf("\"name\"") &&
                dump.out.indexOf("\"name\"") < dump.out.indexOf("\"items\""));
    // The first item is cut out from the first opening brace after "items" to the next closing
    // brace. That holds as long as the item has no nested object and none of its texts contains a
    // brace.
    const QByteArray firstItem = dump.out.mid(dump.out.indexOf('{', dump.out.indexOf("\"items\"")));
    const QStringList order = keyOrder(firstItem.left(firstItem.indexOf('}') + 1));
    // The size is asserted first because order[4] below needs at least five entries.
    ASSERT_EQ(order.size(), 46);
    EXPECT_EQ(order.first(), "Completed");
    EXPECT_EQ(order[4], "ReportNo");
    EXPECT_EQ(order.last(), "Notes");

    const QString copy = dir.filePath("copy.dat");
    // The dump goes back in unchanged, so equal files mean that the JSON carries everything the
    // stored form needs.
    const CliRun write = cli({"write", copy}, dump.out);
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_EQ(fileBytes(copy), fileBytes(path));
}

TEST(DatCli, ConfigAndContactsRoundTrip) {
    QTemporaryDir dir;
    const QString config = dir.filePath("config.dat");
    TzvConfig store = TzvConfig::master();
    store.setInteger(u"LastReportNo", 200);
    store.saveToFile(config);
    const QString contacts = dir.filePath("contacts.dat");
    TzvContacts book;
    book.add().DisplayName = QStringLiteral("Zo\u00EB");
    book.saveToFile(contacts);

    for (const QString& path : {config, contacts}) {
        const CliRun dump = cli({"dump", path});
        ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
        const QString copy = path + ".copy";
        ASSERT_EQ(cli({"write", copy}, dump.out).exitCode, 0);
        EXPECT_EQ(fileBytes(copy), fileBytes(path)) << path.toStdString();
    }
    const QByteArray dump = cli({"dump", config}).out;
    // An entry without a value is dumped with its name alone, while text, booleans and whole
    // numbers keep their own JSON types: "Ontario", false and 200.
    EXPECT_TRUE(dump.contains(R"({"Name": "CompanyName"})"));
    EXPECT_TRUE(dump.contains(R"({"Name": "Province", "Value": "Ontario"})"));
    EXPECT_TRUE(dump.contains(R"({"Name": "AutoSave", "Value": false})"));
    EXPECT_TRUE(dump.contains(R"({"Name": "LastReportNo", "Value": 200})"));
    EXPECT_TRUE(dump.contains(R"("version": "1.0")"));
}

TEST(DatCli, UpdateDescriptionDumps) {
    QTemporaryDir dir;
    const QString path = dir.filePath("update_01.inf");
    TvrServer server;
    server.Name = QStringLiteral("vrServer1");
    server.VersionNumber = QStringLiteral("1.17");
    server.UpgradeMethod = TvrUpgradeMethod::umUseExternalSetup;
    // The two entries differ in size, target and subfolder, so a value taken from the wrong entry
    // would show.
    server.ServerFiles = {{"setup.exe", 1024, TvrTargetDir::tdTempDir, ""},
                          {"a/b.txt", 0, TvrTargetDir::tdApp, "docs"}};
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(server.write());
    file.close();

    const CliRun dump = cli({"dump", path});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(root["kind"].toString(), "update");
    EXPECT_EQ(root["name"].toString(), "vrServer1");
    const QJsonObject properties = root["properties"].toObject();
    EXPECT_EQ(properties["VersionNumber"].toString(), "1.17");
    EXPECT_EQ(properties["UpgradeMethod"].toString(), "umUseExternalSetup");
    // The default of true makes a missing Login fail the check: false must really be in the dump.
    EXPECT_EQ(properties["Login"].toBool(true), false);
    const QJsonArray files = root["ServerFiles"].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toObject()["TargetDir"].toString(), "tdTempDir");
    EXPECT_EQ(files[0].toObject()["FileSize"].toInt(), 1024);
    EXPECT_EQ(files[1].toObject()["SubDir"].toString(), "docs");
    EXPECT_TRUE(dump.out.indexOf("\"properties\"") < dump.out.indexOf("\"ServerFiles\""));
    EXPECT_TRUE(dump.out.indexOf("\"Protocol\"") < dump.out.indexOf("\"SecurityCode\""));
}

TEST(DatCli, Failures) {
    QTemporaryDir dir;
    const QString damaged = dir.filePath("reports.dat");
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The head and the Items list begin as a stored index would, then a property name follows that
    // an item does not have. Reading therefore fails part way through, and the message has to give
    // the position.
    file.write(streamHead("TInspections", "Inspections1") + ss("Items") + "\x0E\x01" + ss("Nope"));
    file.close();

    const CliRun dump = cli({"dump", damaged});
    EXPECT_NE(dump.exitCode, 0);
    // Nothing may be printed before the whole file has been read, or a caller could take half a
    // dump for a full one.
    EXPECT_TRUE(dump.out.isEmpty());
    EXPECT_TRUE(dump.err.contains("at byte 38")) << dump.err.toStdString();
    EXPECT_FALSE(QFile::exists(damaged + ".damaged")) << "dumping only reads";

    // Each input must be refused with a message and without creating the target. They range from
    // text that does not parse, through kinds that cannot be written (an update can be dumped but
    // not written), to single values that do not fit their field, such as 1.5 for a whole number.
    struct Case {
        const char* what;
        QByteArray json;
    } cases[] = {
        {"not JSON", "{"},
        {"unknown kind", R"({"kind":"photo"})"},
        {"update", R"({"kind":"update","name":"x"})"},
        {"unknown field", R"({"kind":"index","items":[{"Colour":"red"}]})"},
        {"wrong type", R"({"kind":"index","items":[{"Completed":"yes"}]})"},
        {"fraction", R"({"kind":"config","items":[{"Name":"LastReportNo","Value":1.5}]})"},
    };
    // The cases share one target that is not removed in between, so a file left by one case would
    // make the later ones fail as well.
    const QString target = dir.filePath("out.dat");
    for (const Case& c : cases) {
        const CliRun run = cli({"write", target}, c.json);
        EXPECT_NE(run.exitCode, 0) << c.what;
        EXPECT_FALSE(run.err.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(target)) << c.what;
    }
}

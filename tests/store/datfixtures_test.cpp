// The stored files as earlier runs wrote them (tests/fixtures/dat): current files read and write back
// byte for byte, an older config.dat is completed, damaged files are reported and kept aside.

#include "store/componentstream.h"
#include "store/contacts.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// A file that cannot be opened gives an empty array and no error, so callers that need the file
// have to check for it themselves.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fixture(const QString& name) {
    return QDir(test::fixturesDir()).filePath("dat/" + name);
}

// Loads a file into a fresh store and returns what the store writes back.
struct Kind {
    // The stem of the fixture names: "reports" stands for both reports.dat and
    // reports-damaged.dat.
    const char* file;
    // Wrapping the template instances in one function type lets stores of different classes share
    // a table and the loops over it.
    std::function<QByteArray(const QString& path)> loadAndWrite;
};

// An exception from loadFromFile() passes straight through to the test, and write() is then not
// reached.
template <typename Store> QByteArray loadAndWrite(const QString& path) {
    Store store;
    store.loadFromFile(path);
    return store.write();
}

const Kind kKinds[] = {
    {"reports", loadAndWrite<TInspections>},
    {"contacts", loadAndWrite<TzvContacts>},
    {"config", loadAndWrite<TzvConfig>},
};

TEST(DatFixtures, CurrentFilesWriteBackByteForByte) {
    for (const Kind& kind : kKinds) {
        const QString path = fixture(QString::fromLatin1(kind.file) + ".dat");
        // Stops with the path in the message; otherwise a missing fixture would show up only as a
        // puzzling byte difference.
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(kind.loadAndWrite(path), fileBytes(path)) << kind.file;
    }
}

TEST(DatFixtures, DamagedFilesAreReportedAndKeptAside) {
    for (const Kind& kind : kKinds) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(kind.file) + ".dat");
        // The damaged fixture is copied first because loading it leaves a ".damaged" file beside
        // it, which must not land among the fixtures.
        ASSERT_TRUE(QFile::copy(fixture(QString::fromLatin1(kind.file) + "-damaged.dat"), path));
        EXPECT_THROW(kind.loadAndWrite(path), StreamReadError) << kind.file;
        // The bytes are set aside as a copy: the damaged file also stays in its place, unchanged.
        EXPECT_EQ(fileBytes(path + ".damaged"), fileBytes(path)) << kind.file;
    }
}

TEST(DatFixtures, AnOlderConfigIsCompletedFromTheBuiltInPreferences) {
    TzvConfig preferences;
    preferences.loadAndComplete(fixture("config-older.dat"));
    ASSERT_EQ(preferences.count(), static_cast<int>(kPrefCount));
    EXPECT_EQ(preferences.text(Pref::CompanyName), "Keystone Inspections") << "stored values are kept";
    EXPECT_FALSE(preferences.flag(Pref::AutoSpellCheck));
    // Pref values double as positions in the built-in list, hence the cast to an index. This entry
    // is absent from the older file, so its text must equal the built-in one.
    EXPECT_EQ(preferences.text(Pref::RecommendedReading),
              TzvConfig::builtIn()[static_cast<size_t>(Pref::RecommendedReading)].text());
}

TEST(DatFixtures, TheIndexHoldsTheBookingsAsTyped) {
    TInspections index;
    index.loadFromFile(fixture("reports.dat"));
    ASSERT_EQ(index.count(), 2);
    EXPECT_EQ(index.item(0).ReportNo, "RPT000001");
    // The accented letters show that the stored text is decoded as Unicode and not byte by byte.
    EXPECT_EQ(index.item(0).FirstName1, QStringLiteral("Ren\u00E9e"));
    EXPECT_EQ(index.item(0).LastName1, QStringLiteral("Lef\u00E8vre"));
    EXPECT_EQ(index.item(1).ReportNo, "RPT000002");
}

} // namespace
} // namespace tavistra

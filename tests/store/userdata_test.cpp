// Loading the inspector's data when a file holds what cannot be read: nothing aborts, what was read is
// kept and shown, the file is kept aside, and nothing is written over it on the way.

#include "sessionfixture.h"
#include "store/userdata.h"
#include "support/error.h"
#include "support/savefile.h"

#include <QFileInfo>

using namespace tavistra;
using namespace tavistra::test;

namespace {

QString fixture(const QString& name) {
    return QDir(fixturesDir()).filePath("dat/" + name);
}

// The value goes in through TzvConfig's own save, so the file is well formed and just one value is
// at fault. "1x" begins with a digit yet must be refused whole, not read as 1.
TEST(UserData, UnreadableNumbersAndTruthValuesFallBackToTheBuiltInOnesInMemoryOnly) {
    const struct {
        Pref key;
        const char* stored;
    } cases[] = {{Pref::LastReportNo, "abc"}, {Pref::AutoSave, "maybe"}, {Pref::UseMetric, "1x"}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const DataFolders folders(dir.path(), resourcesDir());
        folders.create();
        TzvConfig written = TzvConfig::master();
        written.setText(c.key, QString::fromLatin1(c.stored));
        written.saveToFile(folders.configFile());
        // Taken before UserData sees the file, so the later comparisons show that loading left the
        // original bytes in place and copied them exactly.
        const QByteArray bytes = readAll(folders.configFile());
        const QString name = prefInfo(c.key).name;

        UserData data(folders);
        const QString notice = data.loadPreferences();
        EXPECT_TRUE(notice.contains("\"" + name + "\" holds \"" + c.stored + "\"")) << notice.toStdString();
        EXPECT_TRUE(notice.contains(folders.configFile() + ".damaged")) << notice.toStdString();
        EXPECT_EQ(data.preferences().find(name)->Value, prefInfo(c.key).builtIn) << c.stored;
        EXPECT_NO_THROW(data.preferences().integer(c.key));
        EXPECT_EQ(readAll(folders.configFile()), bytes) << "the file waits for the preferences to be saved";
        EXPECT_EQ(readAll(folders.configFile() + ".damaged"), bytes);

        // Every start says it again, with no second copy of the same file.
        UserData again(folders);
        // The first load left the bad value in the file, so a second UserData meets the same bytes
        // and reports them again. The copy set aside already holds those bytes, so no second
        // number is used.
        EXPECT_FALSE(again.loadPreferences().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(folders.configFile() + ".damaged.2"));
    }
}

TEST(UserData, ADamagedIndexKeepsWhatWasReadAndSaysWhereTheFileWasKept) {
    QTemporaryDir dir;
    const DataFolders folders(dir.path(), resourcesDir());
    folders.create();
    const QString path = folders.reportsFile();
    // QFile::copy does not overwrite, so this works only while create() leaves the index file
    // itself unmade.
    ASSERT_TRUE(QFile::copy(fixture("reports-damaged.dat"), path));
    UserData data(folders);
    try {
        data.loadIndex();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("The report index is damaged. The reports read before the damage "
                                           "(2) are listed."))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("A copy of the damaged file was kept as " + path + ".damaged."));
    }
    // The records read before the throw stay in the index. The count is asserted first because
    // item(0) needs a record to return.
    ASSERT_EQ(data.index().count(), 2);
    EXPECT_EQ(data.index().item(0).ReportNo, "RPT000001");
}

TEST(SaveFile, DamagedCopiesAreNumberedAndNeverReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reports.dat");
    // The third damage repeats the first, so it is answered with the existing ".damaged" instead
    // of a new number, and "third" then takes ".damaged.3". The numbers count distinct contents,
    // not calls.
    const QStringList damages = {"first", "second", "first", "third"};
    const QStringList kept = {path + ".damaged", path + ".damaged.2", path + ".damaged", path + ".damaged.3"};
    for (int i = 0; i < damages.size(); ++i) {
        writeAll(path, damages[i].toUtf8());
        EXPECT_EQ(copyDamagedAside(path), kept[i]) << i;
    }
    EXPECT_EQ(readAll(path + ".damaged"), "first");
    EXPECT_EQ(readAll(path + ".damaged.2"), "second");
    EXPECT_EQ(readAll(path + ".damaged.3"), "third");
}

} // namespace

// What the three collection files (reports.dat, contacts.dat, config.dat) share: they save and load
// whole, refuse a folder that does not exist, and keep a damaged file aside before reporting it.

#include "store/componentstream.h"
#include "store/contacts.h"
#include "store/inspections.h"
#include "store/preferences.h"
#include "support/error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// A store of each kind with a few distinct entries.
TInspections sample(TInspections*) {
    TInspections index;
    for (const char* number : {"RPT000001", "RPT000002", "KI-7"})
        index.add().ReportNo = QString::fromLatin1(number);
    index.Items[1].FirstName1 = QStringLiteral("Ren\u00E9e");
    index.Items[2].Completed = true;
    return index;
}

TzvContacts sample(TzvContacts*) {
    TzvContacts book;
    for (const char* name : {"Ann Lee", "Bob Roy", "Cl\u00E9o Dupr\u00E9"})
        book.add().DisplayName = QString::fromUtf8(name);
    return book;
}

TzvConfig sample(TzvConfig*) {
    TzvConfig preferences = TzvConfig::master();
    preferences.setText(Pref::CompanyName, QStringLiteral("Keystone Inspections"));
    preferences.setInteger(Pref::LastReportNo, 41);
    return preferences;
}

template <typename Store> Store sampleStore() {
    return sample(static_cast<Store*>(nullptr));
}

template <typename Store> class CollectionFile : public ::testing::Test {};
using Stores = ::testing::Types<TInspections, TzvContacts, TzvConfig>;
TYPED_TEST_SUITE(CollectionFile, Stores);

TYPED_TEST(CollectionFile, SavesAndLoadsWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.dat");
    const TypeParam saved = sampleStore<TypeParam>();
    saved.saveToFile(path);
    TypeParam loaded;
    loaded.loadFromFile(path);
    EXPECT_EQ(loaded.Items, saved.Items);
}

TYPED_TEST(CollectionFile, RefusesAFolderThatDoesNotExist) {
    QTemporaryDir dir;
    EXPECT_THROW(sampleStore<TypeParam>().saveToFile(dir.filePath("missing/store.dat")), Error);
}

TYPED_TEST(CollectionFile, KeepsADamagedFileAsideBeforeReportingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.dat");
    sampleStore<TypeParam>().saveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::resize(path, whole.size() - 20));

    TypeParam store;
    EXPECT_THROW(store.loadFromFile(path), StreamReadError);
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), whole.left(whole.size() - 20)) << "the damaged bytes as they were";
}

} // namespace
} // namespace tavistra

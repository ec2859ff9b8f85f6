#include "store/componentstream.h"
#include "store/contacts.h"
#include "streambytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

using TItem = TzvContacts::TItem;

const QByteArray kHead = streamHead("TzvContacts", "zvContacts1") + ss("Items") + '\x0E';
const QByteArray kTail = '\0' + streamTail(16, 408);

TItem everyField(int n) {
    TItem item;
    for (const auto& field : TItem::fields())
        item.*field.member = QStringLiteral("%1 %2").arg(field.name).arg(n);
    return item;
}

} // namespace

TEST(ZvContacts, Layout) {
    TzvContacts store;
    EXPECT_EQ(store.write().toHex(' '), (kHead + kTail).toHex(' '));

    TItem& contact = store.add();
    contact.Category = QStringLiteral("Real Estate Agents");
    contact.DisplayName = QStringLiteral("Zo\u00EB \u0141ukasiewicz");
    contact.Country = QStringLiteral("Canada");
    store.add();
    const QByteArray name = QStringLiteral("Zo\u00EB \u0141ukasiewicz").toUtf8();
    const QByteArray expected = kHead + '\x01' + ss("Category") + str("Real Estate Agents") +
                                ss("DisplayName") + '\x14' + le32(name.size()) + name + ss("Country") +
                                str("Canada") + '\0' + '\x01' + '\0' + kTail;
    EXPECT_EQ(store.write().toHex(' '), expected.toHex(' '));

    TzvContacts back;
    back.read(expected, QStringLiteral("contacts.dat"));
    EXPECT_EQ(back.Items, store.Items);
    EXPECT_EQ(back.item(0).DisplayName, QStringLiteral("Zo\u00EB \u0141ukasiewicz"));
}

TEST(ZvContacts, EveryFieldRoundTripsAndReadingReplaces) {
    TzvContacts store;
    store.Name = QStringLiteral("Book");
    store.Items = {everyField(1), everyField(2), everyField(3)};
    TzvContacts back;
    back.add().CID = QStringLiteral("old");
    back.read(store.write(), QStringLiteral("contacts.dat"));
    EXPECT_EQ(back.Items, store.Items);
    EXPECT_EQ(back.Name, "Book");

    back.removeAt(0);
    EXPECT_EQ(back.item(0), everyField(2)) << "later contacts move down";
    back.clear();
    EXPECT_EQ(back.count(), 0);
}

TEST(ZvContacts, UnknownFieldStopsReadingAndKeepsTheContactsBefore) {
    QTemporaryDir dir;
    const QString path = dir.filePath("contacts.dat");
    const QByteArray damaged = kHead + '\x01' + ss("DisplayName") + str("Ann Lee") + '\0' + '\x01' +
                               ss("DisplayName") + str("Bob Roy") + ss("Birthday") + str("May");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    TzvContacts store;
    try {
        store.loadFromFile(path);
        FAIL() << "no read error";
    } catch (const StreamReadError& error) {
        EXPECT_EQ(error.offset(), damaged.indexOf(ss("Birthday")));
        EXPECT_TRUE(error.reason().contains("\"Birthday\""));
    }
    ASSERT_EQ(store.count(), 2);
    EXPECT_EQ(store.item(0).DisplayName, "Ann Lee");
    EXPECT_EQ(store.item(1).DisplayName, "Bob Roy");
    EXPECT_TRUE(QFileInfo::exists(path + ".damaged"));

    store.saveToFile(path);
    TzvContacts saved;
    saved.loadFromFile(path);
    EXPECT_EQ(saved.Items, store.Items);

    TzvContacts untouched;
    untouched.add();
    untouched.loadFromFile(dir.filePath("none.dat"));
    EXPECT_EQ(untouched.count(), 1);
}

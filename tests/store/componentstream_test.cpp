#include "store/componentstream.h"
#include "streambytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

QByteArray textBytes(const QString& text) {
    ComponentWriter writer;
    writer.writeText(text);
    return writer.data();
}

QByteArray integerBytes(qint32 value) {
    ComponentWriter writer;
    writer.writeInteger(value);
    return writer.data();
}

QString readTextFrom(const QByteArray& bytes) {
    ComponentReader reader(bytes, QStringLiteral("test"));
    const QString text = reader.readText("Value");
    EXPECT_TRUE(reader.atEnd());
    return text;
}

// The error a reader raises while `read` runs over `bytes`.
template <class Read> StreamReadError readError(const QByteArray& bytes, Read read) {
    ComponentReader reader(bytes, QStringLiteral("sample.dat"));
    try {
        read(reader);
    } catch (const StreamReadError& error) {
        return error;
    }
    ADD_FAILURE() << "no read error";
    return StreamReadError({}, -1, {});
}

} // namespace

TEST(ComponentStream, TextTakesTheFirstFormThatFits) {
    const QString a255(255, QLatin1Char('a'));
    const QString a256(256, QLatin1Char('a'));
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString(), QByteArray("\x06\x00", 2)},
        {QStringLiteral("RPT000001"), str("RPT000001")},
        {a255, "\x06\xFF" + a255.toLatin1()},
        {a256, "\x0C" + le32(256) + a256.toLatin1()},
        // UTF-8 shorter than twice the characters: 5 bytes for 4 characters.
        {QStringLiteral("Jos\u00E9"), "\x14" + le32(5) + "Jos\xC3\xA9"},
        // A lone accented letter: 2 UTF-8 bytes are not shorter than 2 * 1, so UTF-16.
        {QStringLiteral("\u00E9"), "\x12" + le32(1) + QByteArray("\xE9\x00", 2)},
        // Three UTF-8 bytes per character: UTF-16.
        {QStringLiteral("\u65E5\u672C"), "\x12" + le32(2) + QByteArray("\xE5\x65\x2C\x67", 4)},
        // A lone surrogate has no UTF-8 form and is kept as UTF-16.
        {lone, "\x12" + le32(2) + QByteArray("\x00\xD8x\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        EXPECT_EQ(textBytes(c.text).toHex(' '), c.bytes.toHex(' '));
        EXPECT_EQ(readTextFrom(c.bytes), c.text);
    }
}

TEST(ComponentStream, CodePageTextWithHighBytesReadsAsWindows1252) {
    EXPECT_EQ(readTextFrom(str("Caf\xE9 \x80 \x93ok\x94")),
              QStringLiteral("Caf\u00E9 \u20AC \u201Cok\u201D"));
    EXPECT_EQ(readTextFrom("\x0C" + le32(3) + "\xC9t\xE9"), QStringLiteral("\u00C9t\u00E9"));
}

TEST(ComponentStream, IntegersTakeTheSmallestForm) {
    struct Case {
        qint32 value;
        QByteArray bytes;
    } cases[] = {
        {0, QByteArray("\x02\x00", 2)},
        {127, "\x02\x7F"},
        {-128, "\x02\x80"},
        {128, "\x03" + le16(128)},
        {200, "\x03" + le16(200)},
        {-129, "\x03" + le16(-129)},
        {32767, "\x03" + le16(32767)},
        {-32768, "\x03" + le16(-32768)},
        {32768, "\x04" + le32(32768)},
        {-32769, "\x04" + le32(-32769)},
        {std::numeric_limits<qint32>::max(), "\x04" + le32(std::numeric_limits<qint32>::max())},
        {std::numeric_limits<qint32>::min(), "\x04" + le32(std::numeric_limits<qint32>::min())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(integerBytes(c.value).toHex(' '), c.bytes.toHex(' '));
        ComponentReader reader(c.bytes, QStringLiteral("test"));
        EXPECT_EQ(reader.readInteger("Value"), c.value);
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(ComponentStream, BooleansAsTagsOrIdentifiers) {
    const QByteArray bytes = "\x08\x09\x07" + ss("True") + '\x07' + ss("false");
    ComponentReader reader(bytes, QStringLiteral("test"));
    EXPECT_FALSE(reader.readBoolean("Completed"));
    EXPECT_TRUE(reader.readBoolean("Completed"));
    EXPECT_TRUE(reader.readBoolean("Completed"));
    EXPECT_FALSE(reader.readBoolean("Completed"));

    const StreamReadError error =
        readError("\x07" + ss("Maybe"), [](auto& r) { r.readBoolean("Completed"); });
    EXPECT_EQ(error.offset(), 0);
    EXPECT_TRUE(error.reason().contains("Completed"));
}

TEST(ComponentStream, ValuesKeepTheirKind) {
    ComponentWriter writer;
    for (const StreamValue& value : {StreamValue(QStringLiteral("Cash")), StreamValue(true),
                                     StreamValue(false), StreamValue(qint32(200))})
        writer.writeValue(value);
    ComponentReader reader(writer.data(), QStringLiteral("test"));
    EXPECT_EQ(reader.readValue("Value"), StreamValue(QStringLiteral("Cash")));
    EXPECT_EQ(reader.readValue("Value"), StreamValue(true));
    EXPECT_EQ(reader.readValue("Value"), StreamValue(false));
    EXPECT_EQ(reader.readValue("Value"), StreamValue(qint32(200)));
    EXPECT_TRUE(reader.atEnd());
}

TEST(ComponentStream, CollectionItemsMayCarryAnIndexBeforeTheirListBegin) {
    const QByteArray bytes = QByteArray("\x0E\x01\x00", 3) + QByteArray("\x02\x05\x01\x00", 4) + "\x04" +
                             le32(70000) + QByteArray("\x01\x00\x00", 3);
    ComponentReader reader(bytes, QStringLiteral("test"));
    reader.readCollectionBegin("Items");
    int items = 0;
    while (reader.nextItem()) {
        EXPECT_TRUE(reader.endOfList());
        ++items;
    }
    EXPECT_EQ(items, 3);
    EXPECT_TRUE(reader.atEnd());
}

TEST(ComponentStream, DamagedDataStopsWithTheOffset) {
    const auto text = [](ComponentReader& r) { r.readText("Notes"); };
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 offset;
    } cases[] = {
        {"no data", QByteArray(), 0},
        {"short text past the end",
         "\x06\x05"
         "abc",
         0},
        {"long text past the end", "\x0C" + le32(10) + "abc", 0},
        {"huge length", "\x0C" + le32(0x7FFFFFFF), 0},
        {"negative length", "\x14" + le32(-1) + "abc", 0},
        {"huge UTF-16 count", "\x12" + le32(0x7FFFFFFF) + "ab", 0},
        {"length cut off", QByteArray("\x12\x01\x00", 3), 0},
        {"invalid UTF-8", "\x14" + le32(2) + "\xC3(", 0},
        {"not a text", "\x02\x05", 0},
        {"unknown tag", "\x05", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamReadError error = readError(c.bytes, text);
        EXPECT_EQ(error.offset(), c.offset);
        EXPECT_TRUE(error.message().startsWith("Could not read sample.dat at byte ")) << error.what();
    }
}

TEST(ComponentStream, ComponentFraming) {
    const QByteArray good = streamHead("TAnything", "Thing1") + ss("Tag") + '\x02' + '\x07' + ss("Left") +
                            "\x02\x10" + ss("top") + '\x03' + le16(392) + QByteArray(2, '\0');
    ComponentReader reader(good, QStringLiteral("test"));
    QString name;
    int tags = 0;
    readComponent(reader, name, [&](QByteArrayView property) {
        if (!sameName(property, QLatin1String("Tag")))
            return false;
        EXPECT_EQ(reader.readInteger(property), 7);
        ++tags;
        return true;
    });
    EXPECT_EQ(name, "Thing1");
    EXPECT_EQ(tags, 1);
    EXPECT_EQ(streamClassName(good, QStringLiteral("test")), "TAnything");

    const auto component = [](ComponentReader& r) {
        QString ignored;
        readComponent(r, ignored, [](QByteArrayView) { return false; });
    };
    const QByteArray head = streamHead("TAnything", "Thing1");
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 offset;
        const char* reason;
    } cases[] = {
        {"bad signature", "TPF1" + good.mid(4), 0, "signature"},
        {"unknown property", head + ss("Colour") + "\x02\x01" + QByteArray(2, '\0'), head.size(),
         "\"Colour\""},
        {"owned component", head + '\0' + ss("TChild"), head.size() + 1, "owns"},
        {"no end", head, head.size(), "ends"},
        {"name past the end", "TPF0" + ss("TAnything") + "\x20" + "Thing1", 14, "ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreamReadError error = readError(c.bytes, component);
        EXPECT_EQ(error.offset(), c.offset);
        EXPECT_TRUE(error.reason().contains(c.reason)) << error.what();
    }
}

TEST(ComponentStream, EveryTruncationOfAComponentIsAReadError) {
    ComponentWriter writer;
    writer.writeHeader(QLatin1String("TThing"), u"Thing1");
    writer.writePropertyName(QLatin1String("Items"));
    writer.writeCollectionBegin();
    writer.writeListBegin();
    writer.writePropertyName(QLatin1String("Name"));
    writer.writeText(u"Jos\u00E9 M\u00FCller");
    writer.writeListEnd();
    writer.writeListEnd();
    writeComponentEnd(writer, 16, 392);
    const QByteArray whole = writer.data();

    const auto readAll = [](ComponentReader& r) {
        QString name;
        readComponent(r, name, [&](QByteArrayView property) {
            r.readCollectionBegin(property);
            while (r.nextItem()) {
                while (!r.readPropertyName().isEmpty())
                    r.readText("Name");
            }
            return true;
        });
    };
    ComponentReader complete(whole, QStringLiteral("test"));
    readAll(complete);
    for (qsizetype size = 0; size < whole.size(); ++size) {
        const StreamReadError error = readError(whole.left(size), readAll);
        EXPECT_LE(error.offset(), size);
    }
}

TEST(ComponentStream, DamagedFileIsKeptAsideBeforeTheErrorIsRaised) {
    QTemporaryDir dir;
    const QString path = dir.filePath("reports.dat");
    const QByteArray damaged = "TPF0" + ss("TInspections") + "\x40";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    try {
        loadComponentFile(path, [](QByteArrayView data, const QString& source) {
            ComponentReader reader(data, source);
            QString name;
            readComponent(reader, name, [](QByteArrayView) { return false; });
        });
        FAIL() << "no read error";
    } catch (const StreamReadError& error) {
        EXPECT_EQ(error.offset(), 17);
        EXPECT_TRUE(error.message().contains(path + " at byte 17")) << error.what();
        EXPECT_TRUE(error.message().contains("reports.dat.damaged")) << error.what();
    }
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);

    bool called = false;
    EXPECT_FALSE(loadComponentFile(dir.filePath("missing.dat"),
                                   [&](QByteArrayView, const QString&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(ComponentStream, ReadErrorsNameAPathWithPercentSignsIntact) {
    QTemporaryDir dir;
    for (const char* folder : {"Inspections 100%2", "a%1b", "%3 %4"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = dir.filePath(QString::fromLatin1(folder) + "/reports.dat");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("TPF0" + ss("TInspections") + "\x40");
        file.close();
        try {
            loadComponentFile(path, [](QByteArrayView data, const QString& source) {
                ComponentReader reader(data, source);
                QString name;
                readComponent(reader, name, [](QByteArrayView) { return false; });
            });
            FAIL() << "no read error";
        } catch (const StreamReadError& error) {
            EXPECT_TRUE(error.message().startsWith("Could not read " + path + " at byte 17: "))
                << error.what();
        }
    }
}

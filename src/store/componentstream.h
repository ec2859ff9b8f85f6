#pragma once

// The binary component stream in which reports.dat, config.dat, contacts.dat and the update
// description are stored: the signature "TPF0", the class and component names as short strings,
// then the component's properties as name-value pairs. All integers are little-endian.

#include "support/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <variant>

namespace tavistra {

// Value tags of the stream.
enum class ValueTag : std::uint8_t {
    Null = 0x00, // end of a list
    List = 0x01,
    Int8 = 0x02,
    Int16 = 0x03,
    Int32 = 0x04,
    String = 0x06, // 1-byte length, code page bytes
    Ident = 0x07,
    False = 0x08,
    True = 0x09,
    LString = 0x0C, // 4-byte length, code page bytes
    Collection = 0x0E,
    WString = 0x12,    // 4-byte count of UTF-16LE characters
    Utf8String = 0x14, // 4-byte length, UTF-8 bytes
};

// A read error: names the source (usually a file path) and the byte offset where reading stopped.
class StreamReadError : public Error {
public:
    // `note` is added after the error proper (for example where a copy of the file was kept).
    StreamReadError(const QString& source, qint64 offset, const QString& reason, const QString& note = {});
    const QString& source() const noexcept { return m_source; }
    qint64 offset() const noexcept { return m_offset; }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_source;
    qint64 m_offset;
    QString m_reason;
};

// A value that may be a text, a boolean or an integer, or nothing at all.
using StreamValue = std::variant<std::monostate, QString, bool, qint32>;

// The last text read for one field, with its encoded bytes (a view into the data being read).
struct TextReuse {
    QByteArrayView encoded;
    QString text;
};

// Reads a stream from memory. Every read checks the remaining data before it takes anything, so a
// truncated or hostile stream ends in a StreamReadError and never allocates more than the data holds.
class ComponentReader {
public:
    ComponentReader(QByteArrayView data, QString source);

    qint64 offset() const noexcept { return m_pos; }
    bool atEnd() const noexcept { return m_pos >= m_data.size(); }

    // The signature "TPF0".
    void readSignature();
    // Views returned by the reader point into the data it reads.
    QByteArrayView readShortString();
    // A short string decoded as windows-1252 (class, component and member names).
    QString readShortText();

    // Consumes a 0x00 (end of a list) when it comes next.
    bool endOfList();
    // Expects the 0x00 that ends the list of owned components (the stores own none).
    void readNoOwnedComponents();

    // The name of the next property, or an empty view at the end of the property list (the 0x00 is
    // consumed). Property names are matched case-insensitively (sameName), as the stream's writers do.
    QByteArrayView readPropertyName();

    // Typed values. Each reads a tag and its data, or fails naming `property`.
    QString readText(QByteArrayView property);
    // The same, sharing the text read last with `reuse` when the value's bytes are the same: stored
    // files repeat many values (the inspector, the province, the fee), and shared texts save memory.
    QString readText(QByteArrayView property, TextReuse& reuse);
    qint32 readInteger(QByteArrayView property);
    bool readBoolean(QByteArrayView property);
    QByteArrayView readIdent(QByteArrayView property);
    // Text, boolean or integer, by the tag found.
    StreamValue readValue(QByteArrayView property);

    // A collection: the 0x0E tag, then items. nextItem() skips the optional integer before an item and
    // consumes its 0x01; it returns false (having consumed the closing 0x00) after the last item.
    void readCollectionBegin(QByteArrayView property);
    bool nextItem();

    [[noreturn]] void fail(qint64 offset, const QString& reason) const;
    [[noreturn]] void failUnknownProperty(qint64 offset, QByteArrayView name) const;

private:
    quint8 readByte();
    ValueTag readTag();
    QByteArrayView take(qint64 count, qint64 startOffset);
    qint32 readIntegerOf(ValueTag tag, qint64 startOffset, QByteArrayView property);
    QString readTextOf(ValueTag tag, qint64 startOffset, QByteArrayView property);
    QByteArrayView takeTextBytes(ValueTag tag, qint64 startOffset, QByteArrayView property);
    QString decodeText(ValueTag tag, QByteArrayView bytes, qint64 startOffset, QByteArrayView property) const;
    [[noreturn]] void failValue(qint64 offset, QByteArrayView property) const;

    QByteArrayView m_data;
    QString m_source;
    qint64 m_pos = 0;
};

// Reads a collection property into `items`, replacing them also when the file lists none;
// `readItem(item)` reads one item's properties.
template <typename Items, typename ReadItem>
void readCollectionInto(ComponentReader& reader, QByteArrayView property, Items& items, ReadItem&& readItem) {
    reader.readCollectionBegin(property);
    items.clear();
    while (reader.nextItem())
        readItem(items.emplace_back());
}

// Writes a stream into memory, each value in the first form that fits.
class ComponentWriter {
public:
    ComponentWriter() { m_data.reserve(4096); }

    void writeSignature();
    void writeHeader(QLatin1String className, QStringView componentName);
    // Names are short strings of at most 255 bytes; longer or non-code-page names are refused.
    void writeShortString(QByteArrayView bytes);
    void writePropertyName(QLatin1String name) { writeShortString(QByteArrayView(name.data(), name.size())); }

    void writeText(QStringView text);
    void writeInteger(qint32 value);
    void writeBoolean(bool value);
    void writeIdent(QByteArrayView name);
    void writeValue(const StreamValue& value);

    void writeCollectionBegin() { writeTag(ValueTag::Collection); }
    void writeListBegin() { writeTag(ValueTag::List); }
    void writeListEnd() { m_data.append('\0'); }

    const QByteArray& data() const noexcept { return m_data; }
    QByteArray take() { return std::move(m_data); }

private:
    void writeTag(ValueTag tag) { m_data.append(static_cast<char>(tag)); }
    void writeLength(qint32 length);

    QByteArray m_data;
};

// True when `name` equals `expected`, ignoring ASCII case.
bool sameName(QByteArrayView name, QLatin1String expected);

// Finds member names quickly: most files list them in declaration order, so the entry after the
// previous match is tried first.
class NameIndex {
public:
    NameIndex(const QLatin1String* names, int count) : m_names(names), m_count(count) {}
    // The position of `name`, or -1. `hint` is the position to try first; it is advanced on a match.
    int find(QByteArrayView name, int& hint) const;

private:
    const QLatin1String* m_names;
    int m_count;
};

// Reads one item's properties up to the end of its list: each name is looked up in `names`, and
// `readField(position, name)` reads the value of the name at that position. A name `names` does not
// hold is a read error.
template <typename ReadField>
void readItemProperties(ComponentReader& reader, const NameIndex& names, ReadField&& readField) {
    int hint = 0;
    for (;;) {
        const qint64 at = reader.offset();
        const QByteArrayView name = reader.readPropertyName();
        if (name.isEmpty())
            return;
        const int position = names.find(name, hint);
        if (position < 0)
            reader.failUnknownProperty(at, name);
        readField(position, name);
    }
}

// Reads a whole component: the signature, the class name (not checked), the component name (stored
// into `name` at once), then each property through `readProperty`, which reads the value and returns
// false for a name it does not know (a read error). The designer position "Left" / "Top" is accepted
// and ignored. Ends with the empty list of owned components. When `acceptName` is given and refuses
// the component name, reading stops with a read error before anything is taken over.
void readComponent(ComponentReader& reader, QString& name,
                   const std::function<bool(QByteArrayView property)>& readProperty,
                   const std::function<bool(const QString& name)>& acceptName = {});
// Writes a collection property: each item as a list whose properties `writeItem(item)` writes.
template <typename Items, typename WriteItem>
void writeCollection(ComponentWriter& writer, QLatin1String property, const Items& items,
                     WriteItem&& writeItem) {
    writer.writePropertyName(property);
    writer.writeCollectionBegin();
    for (const auto& item : items) {
        writer.writeListBegin();
        writeItem(item);
        writer.writeListEnd();
    }
    writer.writeListEnd();
}

// Writes the texts of `item` that are not empty, each under its field's name; `fields` pairs the names
// with the item's members.
template <typename Item, typename Fields>
void writeTextFields(ComponentWriter& writer, const Item& item, const Fields& fields) {
    for (const auto& field : fields) {
        const QString& text = item.*field.member;
        if (text.isEmpty())
            continue;
        writer.writePropertyName(field.name);
        writer.writeText(text);
    }
}

// Writes the designer position and the two list ends that close a component.
void writeComponentEnd(ComponentWriter& writer, qint32 left, qint32 top);

// The class name at the head of a stream (used to tell the kinds of stored file apart).
QString streamClassName(QByteArrayView data, const QString& source);

// Reads a stored file into a store: `read` gets the file's bytes and its path (for error messages).
// Returns false, reading nothing, when the file does not exist. On a read error the damaged file is
// first kept aside as "<path>.damaged", then the error is raised again with a note saying so.
// Throws Error when the file exists but cannot be opened.
bool loadComponentFile(const QString& path, const std::function<void(QByteArrayView, const QString&)>& read);

} // namespace tavistra

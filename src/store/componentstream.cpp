/*
 * Turns stored component files into values and back, working on byte arrays held in memory.
 * Reading moves one position forward through the data: each typed read takes a tag, then its bytes
 * through a single bounds check, and anything unexpected is thrown as an error carrying the offset
 * where the value began. Writing appends to one growing buffer and picks a compact form for each
 * text and integer. Calls must follow the stream's order: signature, class name, component name,
 * properties, then two list ends. File loading wraps the reading so that a damaged file is copied
 * before the error goes on.
 */
#include "store/componentstream.h"

#include "support/cp1252.h"
#include "support/fileops.h"
#include "support/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace tavistra {

namespace {

// Four characters with no terminating zero, so its length has to be given wherever it is used.
constexpr char kSignature[] = {'T', 'P', 'F', '0'};

// A name for an error message: code page text with control characters shown as "?".
QString printable(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    }
    return text;
}

QString printableName(QByteArrayView name) {
    return printable(decodeCp1252(name));
}

bool isAscii(QByteArrayView bytes) {
    for (const char byte : bytes) {
        // Plain char may be signed, in which case byte 0xE9 would be -23 and pass as ASCII without
        // the cast.
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// All parts go to one arg() call, so a "%2" inside a path is not taken for a placeholder. The note
// becomes part of the message only and has no accessor, so adding one later means building a new
// error from source, offset and reason.
StreamReadError::StreamReadError(const QString& source, qint64 offset, const QString& reason,
                                 const QString& note)
    : Error(QStringLiteral("Could not read %1 at byte %2: %3.%4")
                .arg(source, QString::number(offset), reason,
                     note.isEmpty() ? QString() : QLatin1Char(' ') + note)),
      m_source(source), m_offset(offset), m_reason(reason) {}

// ---------------------------------------------------------------------------------------------------
// Reading

ComponentReader::ComponentReader(QByteArrayView data, QString source)
    : m_data(data), m_source(std::move(source)) {}

void ComponentReader::fail(qint64 offset, const QString& reason) const {
    throw StreamReadError(m_source, offset, reason);
}

void ComponentReader::failUnknownProperty(qint64 offset, QByteArrayView name) const {
    fail(offset, QStringLiteral("property \"%1\" does not exist").arg(printableName(name)));
}

void ComponentReader::failValue(qint64 offset, QByteArrayView property) const {
    fail(offset, QStringLiteral("invalid value for property \"%1\"").arg(printableName(property)));
}

// The one place that hands out bytes by count. `startOffset` is where the whole value began, so a
// cut-off text is reported at its tag or length byte and not in its middle. On failure the
// position does not move.
QByteArrayView ComponentReader::take(qint64 count, qint64 startOffset) {
    // Comparing with what is left, instead of adding to the position, cannot overflow. With 10
    // bytes and the position at 8, a count of 4 exceeds the 2 left and fails; a negative length
    // from the stream fails too.
    if (count < 0 || count > m_data.size() - m_pos)
        fail(startOffset, QStringLiteral("the data ends before the value does"));
    const QByteArrayView result = m_data.sliced(m_pos, count);
    m_pos += count;
    return result;
}

quint8 ComponentReader::readByte() {
    return static_cast<quint8>(take(1, m_pos)[0]);
}

// The byte is not checked against the known tags; the callers reject what they do not expect.
ValueTag ComponentReader::readTag() {
    return static_cast<ValueTag>(readByte());
}

void ComponentReader::readSignature() {
    if (m_data.size() < 4 || QByteArrayView(m_data.data(), 4) != QByteArrayView(kSignature, 4))
        fail(0, QStringLiteral("not a stored component (the signature \"TPF0\" is missing)"));
    // An absolute position, so this belongs at the very start of the data.
    m_pos = 4;
}

QByteArrayView ComponentReader::readShortString() {
    const qint64 start = m_pos;
    const quint8 length = readByte();
    return take(length, start);
}

QString ComponentReader::readShortText() {
    return decodeCp1252(readShortString());
}

// Only looks ahead: at the end of the data it returns false, and the read that follows raises the
// error.
bool ComponentReader::endOfList() {
    if (m_pos < m_data.size() && m_data[m_pos] == '\0') {
        ++m_pos;
        return true;
    }
    return false;
}

void ComponentReader::readNoOwnedComponents() {
    const qint64 start = m_pos;
    if (readByte() != 0)
        fail(start, QStringLiteral("the component owns other components"));
}

QByteArrayView ComponentReader::readPropertyName() {
    const qint64 start = m_pos;
    // A zero here would otherwise be a name of length 0, so the end of the list has to be tested
    // before the length byte is read.
    if (endOfList())
        return {};
    const QByteArrayView name = readShortString();
    if (name.isEmpty())
        fail(start, QStringLiteral("empty property name"));
    return name;
}

// The tag has already been consumed and `startOffset` is its position. Values are signed: FF as
// Int8 is -1, and 2C 01 as Int16 is 300.
qint32 ComponentReader::readIntegerOf(ValueTag tag, qint64 startOffset, QByteArrayView property) {
    switch (tag) {
    case ValueTag::Int8:
        return static_cast<qint8>(take(1, startOffset)[0]);
    case ValueTag::Int16:
        return qFromLittleEndian<qint16>(take(2, startOffset).data());
    case ValueTag::Int32:
        return qFromLittleEndian<qint32>(take(4, startOffset).data());
    default:
        failValue(startOffset, property);
    }
}

QByteArrayView ComponentReader::takeTextBytes(ValueTag tag, qint64 startOffset, QByteArrayView property) {
    switch (tag) {
    case ValueTag::String:
        return take(readByte(), startOffset);
    case ValueTag::LString:
    case ValueTag::Utf8String:
        return take(qFromLittleEndian<qint32>(take(4, startOffset).data()), startOffset);
    case ValueTag::WString:
        // The count is in UTF-16 units, so 3 takes 6 bytes. Widening to 64 bits before doubling
        // keeps a huge count from overflowing into a small or negative one.
        return take(qint64(qFromLittleEndian<qint32>(take(4, startOffset).data())) * 2, startOffset);
    default:
        failValue(startOffset, property);
    }
}

QString ComponentReader::decodeText(ValueTag tag, QByteArrayView bytes, qint64 startOffset,
                                    QByteArrayView property) const {
    switch (tag) {
    case ValueTag::Utf8String:
        // fromUtf8() would quietly put replacement characters in place of bad bytes, and the
        // damage would go unnoticed.
        if (!QUtf8StringView(bytes.data(), bytes.size()).isValidUtf8())
            fail(startOffset,
                 QStringLiteral("invalid UTF-8 text in property \"%1\"").arg(printableName(property)));
        return QString::fromUtf8(bytes);
    case ValueTag::WString: {
        QString text(bytes.size() / 2, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes.data(), bytes.size() / 2, text.data());
        return text;
    }
    default:
        // ASCII bytes mean the same in Latin-1 and the code page, so only texts with bytes from
        // 0x80 up need the code page decoder.
        return isAscii(bytes) ? QString::fromLatin1(bytes) : decodeCp1252(bytes);
    }
}

QString ComponentReader::readTextOf(ValueTag tag, qint64 startOffset, QByteArrayView property) {
    return decodeText(tag, takeTextBytes(tag, startOffset, property), startOffset, property);
}

QString ComponentReader::readText(QByteArrayView property, TextReuse& reuse) {
    const qint64 start = m_pos;
    const ValueTag tag = readTag();
    const QByteArrayView bytes = takeTextBytes(tag, start, property);
    // The compared bytes include tag and length, so equal text bytes under another encoding do not
    // match. A fresh TextReuse holds an empty view, which cannot equal a value of at least one
    // byte.
    const QByteArrayView encoded = m_data.sliced(start, m_pos - start);
    if (encoded == reuse.encoded)
        return reuse.text;
    // Decoding comes before either member changes, so a failure leaves the old pair matching. The
    // view stored next is valid only as long as the data being read.
    reuse.text = decodeText(tag, bytes, start, property);
    reuse.encoded = encoded;
    return reuse.text;
}

QString ComponentReader::readText(QByteArrayView property) {
    // Taken before the call, since the order in which arguments are evaluated is not fixed and
    // readTag() moves the position.
    const qint64 start = m_pos;
    return readTextOf(readTag(), start, property);
}

qint32 ComponentReader::readInteger(QByteArrayView property) {
    const qint64 start = m_pos;
    return readIntegerOf(readTag(), start, property);
}

// A boolean may be stored as its own tag or as the identifier True or False in either case;
// anything else reaches the failure at the end.
bool ComponentReader::readBoolean(QByteArrayView property) {
    const qint64 start = m_pos;
    switch (readTag()) {
    case ValueTag::False:
        return false;
    case ValueTag::True:
        return true;
    case ValueTag::Ident: {
        const QByteArrayView ident = readShortString();
        if (sameName(ident, QLatin1String("True")))
            return true;
        if (sameName(ident, QLatin1String("False")))
            return false;
        break;
    }
    default:
        break;
    }
    failValue(start, property);
}

QByteArrayView ComponentReader::readIdent(QByteArrayView property) {
    const qint64 start = m_pos;
    if (readTag() != ValueTag::Ident)
        failValue(start, property);
    return readShortString();
}

// Narrower than readBoolean(): a boolean stored as an identifier is refused here. The empty
// alternative is never returned.
StreamValue ComponentReader::readValue(QByteArrayView property) {
    const qint64 start = m_pos;
    const ValueTag tag = readTag();
    switch (tag) {
    case ValueTag::False:
        return false;
    case ValueTag::True:
        return true;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
        return readIntegerOf(tag, start, property);
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::Utf8String:
    case ValueTag::WString:
        return readTextOf(tag, start, property);
    default:
        failValue(start, property);
    }
}

void ComponentReader::readCollectionBegin(QByteArrayView property) {
    const qint64 start = m_pos;
    if (readTag() != ValueTag::Collection)
        failValue(start, property);
}

// After true the reader stands at the item's first property, and the caller must read through that
// item's list end before calling again. For 02 05 01 the Int8 value 5 is read and dropped, then 01
// opens the item.
bool ComponentReader::nextItem() {
    if (endOfList())
        return false;
    const qint64 start = m_pos;
    ValueTag tag = readTag();
    if (tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32) {
        readIntegerOf(tag, start, "Items");
        tag = readTag();
    }
    if (tag != ValueTag::List)
        fail(start, QStringLiteral("a collection item was expected"));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Writing

void ComponentWriter::writeSignature() {
    m_data.append(kSignature, 4);
}

void ComponentWriter::writeHeader(QLatin1String className, QStringView componentName) {
    writeSignature();
    writeShortString(QByteArrayView(className.data(), className.size()));
    if (!fitsCp1252(componentName))
        throw Error(QStringLiteral("The component name \"%1\" cannot be stored.").arg(componentName));
    writeShortString(encodeCp1252(componentName));
}

void ComponentWriter::writeShortString(QByteArrayView bytes) {
    // The length is one byte: 256 would be stored as 0, which a reader of property names takes for
    // the end of the list.
    if (bytes.size() > 255)
        throw Error(QStringLiteral("The name \"%1\" is longer than 255 bytes.").arg(printableName(bytes)));
    m_data.append(static_cast<char>(bytes.size()));
    m_data.append(bytes);
}

void ComponentWriter::writeLength(qint32 length) {
    char bytes[4];
    qToLittleEndian<qint32>(length, bytes);
    m_data.append(bytes, 4);
}

void ComponentWriter::writeText(QStringView text) {
    // A UTF-16 unit needs at most 3 bytes in UTF-8, so this limit keeps every length below within
    // a qint32.
    if (text.size() > std::numeric_limits<qint32>::max() / 4)
        throw Error(QStringLiteral("A text is too long to be stored."));
    if (isAscii(text)) {
        if (text.size() <= 255) {
            writeTag(ValueTag::String);
            m_data.append(static_cast<char>(text.size()));
        } else {
            writeTag(ValueTag::LString);
            writeLength(static_cast<qint32>(text.size()));
        }
        const qsizetype start = m_data.size();
        m_data.resize(start + text.size());
        char* out = m_data.data() + start;
        for (const QChar c : text)
            *out++ = static_cast<char>(c.unicode());
        return;
    }
    // Text with a lone surrogate has no UTF-8 form; UTF-16 keeps it as it is.
    if (text.isValidUtf16()) {
        const QByteArray utf8 = text.toUtf8();
        // UTF-8 is used only when strictly shorter. "café" is 5 bytes against 8 and goes as UTF-8;
        // "é" alone is 2 against 2 and goes as UTF-16.
        if (utf8.size() < 2 * text.size()) {
            writeTag(ValueTag::Utf8String);
            writeLength(static_cast<qint32>(utf8.size()));
            m_data.append(utf8);
            return;
        }
    }
    writeTag(ValueTag::WString);
    // Counts UTF-16 units, not bytes; takeTextBytes() doubles it.
    writeLength(static_cast<qint32>(text.size()));
    const qsizetype start = m_data.size();
    m_data.resize(start + 2 * text.size());
    qToLittleEndian<char16_t>(text.utf16(), text.size(), m_data.data() + start);
}

// Takes the narrowest form: 127 fits Int8, 128 needs Int16 and 40000 needs Int32.
void ComponentWriter::writeInteger(qint32 value) {
    if (value >= -128 && value <= 127) {
        writeTag(ValueTag::Int8);
        m_data.append(static_cast<char>(value));
    } else if (value >= -32768 && value <= 32767) {
        writeTag(ValueTag::Int16);
        char bytes[2];
        qToLittleEndian<qint16>(static_cast<qint16>(value), bytes);
        m_data.append(bytes, 2);
    } else {
        writeTag(ValueTag::Int32);
        writeLength(value);
    }
}

void ComponentWriter::writeBoolean(bool value) {
    writeTag(value ? ValueTag::True : ValueTag::False);
}

void ComponentWriter::writeIdent(QByteArrayView name) {
    writeTag(ValueTag::Ident);
    writeShortString(name);
}

// An empty value writes nothing, not even a tag, so a property name written ahead of it would be
// left without a value.
void ComponentWriter::writeValue(const StreamValue& value) {
    if (const auto* text = std::get_if<QString>(&value))
        writeText(*text);
    else if (const auto* flag = std::get_if<bool>(&value))
        writeBoolean(*flag);
    else if (const auto* number = std::get_if<qint32>(&value))
        writeInteger(*number);
}

// ---------------------------------------------------------------------------------------------------

bool sameName(QByteArrayView name, QLatin1String expected) {
    if (name.size() != expected.size())
        return false;
    if (std::memcmp(name.data(), expected.data(), static_cast<size_t>(name.size())) == 0)
        return true;
    return QLatin1String(name.data(), name.size()).compare(expected, Qt::CaseInsensitive) == 0;
}

// Exact spelling is tried over the whole table first, going round from the hint: with 3 names and
// hint 2 the order is 2, 0, 1, and a match at 2 sets the hint to 0. Only then is case ignored. A
// miss leaves the hint alone, and an empty table never reaches the modulo.
int NameIndex::find(QByteArrayView name, int& hint) const {
    for (int step = 0; step < m_count; ++step) {
        const int position = (hint + step) % m_count;
        const QLatin1String candidate = m_names[position];
        if (name.size() == candidate.size() &&
            std::memcmp(name.data(), candidate.data(), static_cast<size_t>(name.size())) == 0) {
            hint = (position + 1) % m_count;
            return position;
        }
    }
    for (int position = 0; position < m_count; ++position) {
        if (sameName(name, m_names[position])) {
            hint = (position + 1) % m_count;
            return position;
        }
    }
    return -1;
}

void readComponent(ComponentReader& reader, QString& name,
                   const std::function<bool(QByteArrayView property)>& readProperty,
                   const std::function<bool(const QString& name)>& acceptName) {
    reader.readSignature();
    reader.readShortString();
    const qint64 nameOffset = reader.offset();
    const QString found = reader.readShortText();
    if (acceptName && !acceptName(found))
        reader.fail(nameOffset, QStringLiteral("invalid component name \"%1\"").arg(printable(found)));
    name = found;
    for (;;) {
        const qint64 at = reader.offset();
        const QByteArrayView property = reader.readPropertyName();
        if (property.isEmpty())
            break;
        // Handled before the callback, which therefore never sees these two names. Their values
        // must still be integers.
        if (sameName(property, QLatin1String("Left")) || sameName(property, QLatin1String("Top")))
            reader.readInteger(property);
        else if (!readProperty(property))
            reader.failUnknownProperty(at, property);
    }
    reader.readNoOwnedComponents();
}

void writeComponentEnd(ComponentWriter& writer, qint32 left, qint32 top) {
    writer.writePropertyName(QLatin1String("Left"));
    writer.writeInteger(left);
    writer.writePropertyName(QLatin1String("Top"));
    writer.writeInteger(top);
    // The first end closes the property list, the second the empty list of owned components that
    // readNoOwnedComponents() expects.
    writer.writeListEnd();
    writer.writeListEnd();
}

QString streamClassName(QByteArrayView data, const QString& source) {
    ComponentReader reader(data, source);
    reader.readSignature();
    return reader.readShortText();
}

// The bytes live only until this function returns, so `read` must not keep views into them.
bool loadComponentFile(const QString& path, const std::function<void(QByteArrayView, const QString&)>& read) {
    if (!QFileInfo::exists(path))
        return false;
    QFile file;
    if (QString why; !openRegularFile(file, path, &why))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, why));
    const QByteArray data = file.readAll();
    // readAll() returns whatever it got when reading fails, so a short result shows only in the
    // error state.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    file.close();
    try {
        // Only a StreamReadError leads to a copy; other exceptions from `read` pass straight
        // through.
        read(data, path);
    } catch (const StreamReadError& error) {
        const QString aside = copyDamagedAside(path);
        const QString note = aside.isEmpty()
                                 ? QStringLiteral("No copy of the damaged file could be kept.")
                                 : QStringLiteral("A copy of the damaged file was kept as %1.").arg(aside);
        throw StreamReadError(error.source(), error.offset(), error.reason(), note);
    }
    return true;
}

} // namespace tavistra

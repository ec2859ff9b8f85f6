#include "store/xmldocument.h"

#include "support/cp1252.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/savefile.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace tavistra {

namespace {

// Line breaks inside texts are kept as they are (the editors write CR LF); comments, the declaration
// and processing instructions are kept so that a file saves back as it came. A text made only of blanks
// or line breaks is kept when it is the element's only content (the indentation between elements is not).
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                    pugi::parse_pi | pugi::parse_doctype | pugi::parse_ws_pcdata_single) &
                                   ~pugi::parse_eol;
constexpr unsigned kSaveOptions = pugi::format_indent | pugi::format_no_declaration;

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A tag or attribute name to look up: the names read most are short and ASCII, made on the stack
// rather than in two allocations per lookup.
class LookupName {
public:
    explicit LookupName(const QString& text) {
        const qsizetype size = text.size();
        bool ascii = size < static_cast<qsizetype>(sizeof m_small);
        for (qsizetype i = 0; ascii && i < size; ++i) {
            const char16_t c = text[i].unicode();
            ascii = c != 0 && c < 0x80;
            m_small[i] = static_cast<char>(c);
        }
        if (ascii) {
            m_small[size] = '\0';
            m_name = m_small;
        } else {
            m_large = utf8(text);
            m_name = m_large.c_str();
        }
    }
    LookupName(const LookupName&) = delete;
    LookupName& operator=(const LookupName&) = delete;

    const char* c_str() const { return m_name; }

private:
    char m_small[64];
    std::string m_large;
    const char* m_name = nullptr;
};

// Whether an attribute's name is `name`. The parser's own lookup compares each name in full with a
// library call; the first characters mostly differ already, and the narratives' attributes are read for
// every narrative of a report.
bool isNamed(const char* candidate, const char* name) {
    return candidate[0] == name[0] && std::strcmp(candidate, name) == 0;
}

// An attribute by name.
pugi::xml_attribute findAttribute(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (isNamed(a.name(), name))
            return a;
    }
    return {};
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text, static_cast<qsizetype>(std::strlen(text)));
}

bool isElement(pugi::xml_node node) {
    return node.type() == pugi::node_element;
}

pugi::xml_node nextElement(pugi::xml_node node) {
    while (node && !isElement(node))
        node = node.next_sibling();
    return node;
}

// The element child before which a new child at `position` goes; null to append.
pugi::xml_node elementAt(pugi::xml_node parent, int position) {
    if (position < 0)
        return {};
    pugi::xml_node node = nextElement(parent.first_child());
    for (int i = 0; node && i < position; ++i)
        node = nextElement(node.next_sibling());
    return node;
}

// ---- encodings --------------------------------------------------------------------------------------

// What the first bytes say about a file's encoding: a byte order mark, or the pattern of a UTF-16 "<".
// Anything else is an 8-bit file whose declaration names its encoding.
struct DetectedEncoding {
    XmlDocument::Encoding encoding = XmlDocument::Encoding::Utf8;
    bool byteOrderMark = false;
    bool eightBit = true;
};

// The line (from 1) of a byte offset in a text.
int lineAt(QByteArrayView text, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    return static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n')) + 1;
}

XmlLoadError notValid(const QString& path, const QString& reason, qsizetype offset, QByteArrayView text) {
    return XmlLoadError(QStringLiteral("The file ") + path +
                            QStringLiteral(" is not a valid XML document (") + reason +
                            QStringLiteral(" at offset ") + QString::number(offset) + QStringLiteral(")."),
                        lineAt(text, offset));
}

// An 8-bit encoding by the name its declaration gives; none for a name the program does not read. The
// UTF-16 names are not among them: a file written in UTF-16 starts with its byte order mark or a "<" of
// two bytes, and one that does not is not in UTF-16, whatever it says.
std::optional<XmlDocument::Encoding> eightBitEncoding(const char* name) {
    const QByteArray lower = QByteArray(name).toLower();
    if (lower.isEmpty() || lower == "utf-8" || lower == "utf8")
        return XmlDocument::Encoding::Utf8;
    if (lower == "iso-8859-1" || lower == "latin1" || lower == "iso8859-1")
        return XmlDocument::Encoding::Latin1;
    if (lower == "us-ascii" || lower == "ascii")
        return XmlDocument::Encoding::Ascii;
    if (lower == "windows-1252" || lower == "cp1252")
        return XmlDocument::Encoding::Windows1252;
    return std::nullopt;
}

DetectedEncoding detectByteOrder(QByteArrayView data) {
    using E = XmlDocument::Encoding;
    if (data.startsWith("\xEF\xBB\xBF"))
        return {E::Utf8, true, false};
    if (data.startsWith("\xFF\xFE"))
        return {E::Utf16LE, true, false};
    if (data.startsWith("\xFE\xFF"))
        return {E::Utf16BE, true, false};
    if (data.size() >= 2 && data[0] == '<' && data[1] == '\0')
        return {E::Utf16LE, false, false};
    if (data.size() >= 2 && data[0] == '\0' && data[1] == '<')
        return {E::Utf16BE, false, false};
    return {};
}

// The declaration as the parser kept it: the first one among the document's top-level nodes, wherever
// it stands. Every reading and every save goes by this one node, which a save writes back in its place.
pugi::xml_node declarationOf(const pugi::xml_document& doc) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_declaration)
            return node;
    }
    return {};
}

const char* declaredName(const pugi::xml_document& doc) {
    return declarationOf(doc).attribute("encoding").value();
}

// The encoding an 8-bit file's declaration names, read from the tree its bytes parsed into (the
// structure of the 8-bit encodings is plain ASCII, so any of them parses the same way).
XmlDocument::Encoding declaredEncoding(const pugi::xml_document& doc, QByteArrayView bytes,
                                       const QString& path) {
    const char* name = declaredName(doc);
    if (const std::optional<XmlDocument::Encoding> encoding = eightBitEncoding(name))
        return *encoding;
    throw XmlLoadError(QStringLiteral("The file ") + path +
                           QStringLiteral(" uses an unsupported encoding: ") + fromUtf8(name),
                       lineAt(bytes, declarationOf(doc).offset_debug()));
}

// No XML character is U+0000, and the parser would take one for the end of the text, reading what
// follows differently from one path to another: a NUL anywhere refuses the file.
void refuseNul(QByteArrayView text, const QString& path) {
    if (const qsizetype at = text.indexOf('\0'); at >= 0)
        throw notValid(path, QStringLiteral("a NUL character"), at, text);
}

// Throws when the parse failed or found no document element; the document is then left empty.
void checkParsed(pugi::xml_document& doc, const pugi::xml_parse_result& result, QByteArrayView text,
                 const QString& path) {
    if (result && doc.document_element())
        return;
    const QString reason = result ? QStringLiteral("no document element") : fromUtf8(result.description());
    doc.reset();
    throw notValid(path, reason, result ? text.size() : static_cast<qsizetype>(result.offset), text);
}

// A comment may not hold "--" nor end in "-", yet the parser takes one that does; written out, each such
// "-" gets a blank after it. The comment is read as it will be written, so that a document saved and
// loaded again is the document that was loaded.
std::string commentAsWritten(const char* value) {
    std::string written;
    for (const char* c = value; *c; ++c) {
        written += *c;
        if (*c == '-' && (c[1] == '-' || c[1] == '\0'))
            written += ' ';
    }
    return written;
}

void keepCommentsAsWritten(pugi::xml_node node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_comment) {
            const std::string written = commentAsWritten(child.value());
            if (written != child.value())
                child.set_value(written.c_str());
        } else {
            keepCommentsAsWritten(child);
        }
    }
}

void parseCopy(pugi::xml_document& doc, QByteArrayView text, const QString& path) {
    checkParsed(
        doc,
        doc.load_buffer(text.data(), static_cast<size_t>(text.size()), kParseOptions, pugi::encoding_utf8),
        text, path);
}

QByteArray toUtf8(const QByteArray& data, XmlDocument::Encoding encoding, bool byteOrderMark) {
    using E = XmlDocument::Encoding;
    switch (encoding) {
    case E::Utf8:
        return byteOrderMark ? data.mid(3) : data;
    case E::Utf16LE:
    case E::Utf16BE: {
        const QByteArray body = byteOrderMark ? data.mid(2) : data;
        QString text(body.size() / 2, Qt::Uninitialized);
        const bool little = encoding == E::Utf16LE;
        for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(body[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(body[little ? i + 1 : i]);
            text[i / 2] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
        return text.toUtf8();
    }
    case E::Latin1:
    case E::Ascii: // stray 8-bit bytes in an ASCII file are read as Latin-1 rather than lost
        return QString::fromLatin1(data).toUtf8();
    case E::Windows1252:
        return decodeCp1252(data).toUtf8();
    }
    return data;
}

// The text in an 8-bit encoding whose characters are the first `count` of Unicode (Latin-1, ASCII).
QByteArray leadingRangeWithReferences(const QString& text, char32_t count) {
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        if (c < count)
            result.append(static_cast<char>(c));
        else
            result.append(numericCharacterReference(c));
    }
    return result;
}

QByteArray fromUtf8Output(const QByteArray& utf8Text, XmlDocument::Encoding encoding, bool byteOrderMark) {
    using E = XmlDocument::Encoding;
    switch (encoding) {
    case E::Utf8:
        return byteOrderMark ? QByteArray("\xEF\xBB\xBF") + utf8Text : utf8Text;
    case E::Utf16LE:
    case E::Utf16BE: {
        const QString text = QString::fromUtf8(utf8Text);
        QByteArray result;
        result.reserve(text.size() * 2 + 2);
        const bool little = encoding == E::Utf16LE;
        if (byteOrderMark)
            result.append(little ? "\xFF\xFE" : "\xFE\xFF", 2);
        for (const QChar c : text) {
            const char lo = static_cast<char>(c.unicode() & 0xFF);
            const char hi = static_cast<char>(c.unicode() >> 8);
            result.append(little ? lo : hi);
            result.append(little ? hi : lo);
        }
        return result;
    }
    case E::Latin1:
        return leadingRangeWithReferences(QString::fromUtf8(utf8Text), 0x100);
    case E::Ascii:
        return leadingRangeWithReferences(QString::fromUtf8(utf8Text), 0x80);
    case E::Windows1252:
        return encodeCp1252(QString::fromUtf8(utf8Text), &numericCharacterReference);
    }
    return utf8Text;
}

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

} // namespace

// ---- XmlElement -------------------------------------------------------------------------------------

QString XmlElement::name() const {
    return m_node ? fromUtf8(m_node.name()) : QString();
}

XmlElement XmlElement::parent() const {
    const pugi::xml_node p = m_node.parent();
    return isElement(p) ? XmlElement(p) : XmlElement();
}

XmlElement XmlElement::firstChild() const {
    return XmlElement(nextElement(m_node.first_child()));
}

XmlElement XmlElement::nextSibling() const {
    return XmlElement(nextElement(m_node.next_sibling()));
}

QList<XmlElement> XmlElement::children() const {
    QList<XmlElement> result;
    for (pugi::xml_node n = nextElement(m_node.first_child()); n; n = nextElement(n.next_sibling()))
        result.append(XmlElement(n));
    return result;
}

int XmlElement::childCount() const {
    int count = 0;
    for (pugi::xml_node n = nextElement(m_node.first_child()); n; n = nextElement(n.next_sibling()))
        ++count;
    return count;
}

int XmlElement::indexInParent() const {
    if (!m_node)
        return -1;
    int index = 0;
    for (pugi::xml_node n = nextElement(m_node.parent().first_child()); n;
         n = nextElement(n.next_sibling())) {
        if (n == m_node)
            return index;
        ++index;
    }
    return -1;
}

XmlElement XmlElement::findChild(const QString& tag) const {
    if (!m_node)
        return {};
    return XmlElement(m_node.child(LookupName(tag).c_str()));
}

XmlElement XmlElement::child(const QString& tag) const {
    if (!m_node)
        return {};
    const std::string name = utf8(tag);
    pugi::xml_node found = m_node.child(name.c_str());
    return XmlElement(found ? found : m_node.append_child(name.c_str()));
}

XmlElement XmlElement::addChild(const QString& tag, int position) const {
    if (!m_node)
        return {};
    const std::string name = utf8(tag);
    const pugi::xml_node before = elementAt(m_node, position);
    return XmlElement(before ? m_node.insert_child_before(name.c_str(), before)
                             : m_node.append_child(name.c_str()));
}

XmlElement XmlElement::insertCopy(const XmlElement& source, int position) const {
    if (!m_node || !source)
        return {};
    const pugi::xml_node before = elementAt(m_node, position);
    return XmlElement(before ? m_node.insert_copy_before(source.m_node, before)
                             : m_node.append_copy(source.m_node));
}

void XmlElement::remove() {
    if (m_node && m_node.parent())
        m_node.parent().remove_child(m_node);
    m_node = pugi::xml_node();
}

namespace {

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Calls `run` with each run of text in an element's content, in order; false, and stops, when the
// content holds an element (comments and other nodes are passed over).
template <typename Run> bool forEachTextRun(const pugi::xml_node& element, Run run) {
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            return false;
        if (isText(n))
            run(n.value());
    }
    return true;
}

} // namespace

QString XmlElement::value() const {
    QByteArray gathered;
    const QByteArrayView text = valueUtf8(gathered);
    return text.isEmpty() ? QString() : QString::fromUtf8(text);
}

QByteArrayView XmlElement::valueUtf8(QByteArray& gathered) const {
    if (!isElement(m_node) || !m_node.first_child())
        return {};
    const pugi::xml_node first = m_node.first_child();
    // The usual content, one run of text, is read without gathering it first.
    if (isText(first) && !first.next_sibling())
        return QByteArrayView(first.value());
    gathered.clear();
    if (!forEachTextRun(m_node, [&](const char* run) { gathered.append(run); }))
        return {};
    return gathered;
}

bool XmlElement::hasValue() const {
    if (!isElement(m_node))
        return false;
    bool text = false;
    return forEachTextRun(m_node, [&](const char* run) { text = text || *run != '\0'; }) && text;
}

void XmlElement::setValue(const QString& text) const {
    if (!m_node)
        return;
    while (m_node.first_child())
        m_node.remove_child(m_node.first_child());
    if (!text.isEmpty())
        m_node.append_child(pugi::node_pcdata).set_value(utf8(text).c_str());
}

QString XmlElement::childValue(const QString& tag) const {
    return findChild(tag).value();
}

void XmlElement::setChildValue(const QString& tag, const QString& text) const {
    child(tag).setValue(text);
}

QString XmlElement::attribute(const QString& name) const {
    return attribute(LookupName(name).c_str());
}

bool XmlElement::attributeIs(const QString& name, const char* value) const {
    return attributeIs(LookupName(name).c_str(), value);
}

bool XmlElement::hasAttribute(const QString& name) const {
    return hasAttribute(LookupName(name).c_str());
}

QString XmlElement::attribute(const char* name) const {
    if (!m_node)
        return {};
    const pugi::xml_attribute a = findAttribute(m_node, name);
    return a ? fromUtf8(a.value()) : QString();
}

QByteArrayView XmlElement::attributeUtf8(const char* name) const {
    const pugi::xml_attribute a = m_node ? findAttribute(m_node, name) : pugi::xml_attribute();
    return a ? QByteArrayView(a.value()) : QByteArrayView();
}

bool XmlElement::attributeIs(const char* name, const char* value) const {
    if (!m_node)
        return false;
    const pugi::xml_attribute a = findAttribute(m_node, name);
    return a && std::strcmp(a.value(), value) == 0;
}

bool XmlElement::hasAttribute(const char* name) const {
    return m_node && findAttribute(m_node, name);
}

void XmlElement::attributeValues(std::span<const char* const> names, std::span<const char*> values) const {
    std::fill(values.begin(), values.end(), nullptr);
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute()) {
        const char* candidate = a.name();
        for (size_t i = 0; i < names.size(); ++i) {
            if (!values[i] && isNamed(candidate, names[i])) {
                values[i] = a.value();
                break;
            }
        }
    }
}

void XmlElement::setAttribute(const QString& name, const QString& value) const {
    if (!m_node)
        return;
    const std::string key = utf8(name);
    pugi::xml_attribute a = m_node.attribute(key.c_str());
    if (!a)
        a = m_node.append_attribute(key.c_str());
    a.set_value(utf8(value).c_str());
}

void XmlElement::removeAttribute(const QString& name) const {
    if (m_node)
        m_node.remove_attribute(utf8(name).c_str());
}

// ---- XmlDocument ------------------------------------------------------------------------------------

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

void XmlDocument::load(const QString& path) {
    clear();
    QFile file;
    if (QString why; !openRegularFile(file, path, &why))
        throw Error(QStringLiteral("Could not open ") + path + QStringLiteral(": ") + why);
    const DetectedEncoding detected = detectByteOrder(file.peek(256));
    if (detected.encoding != Encoding::Utf8 || !loadUtf8InPlace(file, path, detected.byteOrderMark)) {
        // Another encoding, or a fault to name: the careful reading of the whole file.
        if (!file.seek(0))
            throw Error(QStringLiteral("Could not read ") + path + QStringLiteral(": ") + file.errorString());
        loadFromData(file.readAll(), path);
    }
}

bool XmlDocument::loadUtf8InPlace(QFile& file, const QString& path, bool byteOrderMark) {
    // UTF-8, the usual case: read straight into a buffer that the parser takes over and parses in place.
    const auto size = static_cast<size_t>(file.size());
    void* buffer = pugi::get_memory_allocation_function()(std::max<size_t>(size, 1));
    if (!buffer)
        throw Error(QStringLiteral("Not enough memory to open ") + path);
    auto* bytes = static_cast<char*>(buffer);
    const size_t skip = byteOrderMark ? 3 : 0;
    if (file.read(bytes, static_cast<qint64>(size)) != static_cast<qint64>(size) ||
        std::memchr(bytes, 0, size) != nullptr) {
        pugi::get_memory_deallocation_function()(buffer);
        return false;
    }
    if (skip)
        std::memmove(buffer, bytes + skip, size - skip);
    const bool parsed =
        m_doc->load_buffer_inplace_own(buffer, size - skip, kParseOptions, pugi::encoding_utf8);
    const bool utf8 = byteOrderMark || eightBitEncoding(declaredName(*m_doc)) == Encoding::Utf8;
    if (!parsed || !m_doc->document_element() || !utf8) {
        m_doc->reset();
        return false;
    }
    keepCommentsAsWritten(*m_doc);
    remember(path, Encoding::Utf8, byteOrderMark);
    return true;
}

void XmlDocument::loadFromData(const QByteArray& data, const QString& path) {
    clear();
    const DetectedEncoding detected = detectByteOrder(data);
    Encoding encoding = detected.encoding;
    if (detected.eightBit) {
        // The bytes as they are first, for the declaration; they are read again only when it names an
        // encoding other than UTF-8.
        refuseNul(data, path);
        parseCopy(*m_doc, data, path);
        encoding = declaredEncoding(*m_doc, data, path);
        if (encoding != Encoding::Utf8)
            parseCopy(*m_doc, toUtf8(data, encoding, false), path);
    } else {
        const QByteArray text = toUtf8(data, encoding, detected.byteOrderMark);
        refuseNul(text, path);
        parseCopy(*m_doc, text, path);
    }
    keepCommentsAsWritten(*m_doc);
    remember(path, encoding, detected.byteOrderMark);
}

void XmlDocument::remember(const QString& path, Encoding encoding, bool byteOrderMark) {
    m_fileName = path;
    m_encoding = encoding;
    m_byteOrderMark = byteOrderMark;
}

QByteArray XmlDocument::utf8Text() const {
    ByteWriter writer;
    m_doc->save(writer, "\t", kSaveOptions, pugi::encoding_utf8);
    return writer.bytes;
}

QByteArray XmlDocument::toBytes() const {
    return fromUtf8Output(utf8Text(), m_encoding, m_byteOrderMark);
}

bool XmlDocument::readsBackAs(const QByteArray& bytes, const QByteArray& text) {
    XmlDocument reread;
    try {
        reread.loadFromData(bytes);
    } catch (const Error&) {
        return false;
    }
    return reread.utf8Text() == text;
}

void XmlDocument::save(const QString& path) const {
    // A name or a comment that the file's encoding cannot hold would come out changed or not as XML at
    // all: such a document is not written, and the file keeps what it had.
    const QByteArray text = utf8Text();
    const QByteArray bytes = fromUtf8Output(text, m_encoding, m_byteOrderMark);
    if (!readsBackAs(bytes, text))
        throw Error(
            QStringLiteral("The file ") + path +
            QStringLiteral(" was not saved: its encoding (%1) cannot hold everything it now contains. "
                           "The file was left as it was.")
                .arg(encodingName(m_encoding)));
    writeFileAtomically(path, bytes);
}

void XmlDocument::copyFrom(const XmlDocument& other) {
    if (&other == this)
        return;
    m_doc->reset(*other.m_doc);
    m_fileName = other.m_fileName;
    m_encoding = other.m_encoding;
    m_byteOrderMark = other.m_byteOrderMark;
}

void XmlDocument::clear() {
    m_doc->reset();
    m_fileName.clear();
    m_encoding = Encoding::Utf8;
    m_byteOrderMark = false;
}

bool XmlDocument::isEmpty() const {
    return !m_doc->document_element();
}

XmlElement XmlDocument::documentElement() const {
    return XmlElement(m_doc->document_element());
}

QString XmlDocument::encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Latin1:
        return QStringLiteral("ISO-8859-1");
    case Encoding::Windows1252:
        return QStringLiteral("windows-1252");
    case Encoding::Ascii:
        return QStringLiteral("US-ASCII");
    }
    return {};
}

XmlElement XmlDocument::createDocumentElement(const QString& tag) {
    m_doc->reset();
    pugi::xml_node declaration = m_doc->append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    m_encoding = Encoding::Utf8;
    m_byteOrderMark = false;
    return XmlElement(m_doc->append_child(utf8(tag).c_str()));
}

} // namespace tavistra

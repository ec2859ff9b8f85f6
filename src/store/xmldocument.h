#pragma once

#include "support/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <span>

class QFile;

namespace tavistra {

// A file that cannot be read as an XML document, with the line (from 1) where the fault is.
class XmlLoadError : public Error {
public:
    XmlLoadError(const QString& message, int line) : Error(message), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

// A handle on one element of an XmlDocument. Cheap to copy; a default-constructed handle is null.
// Like a reference, a const handle still edits the element it refers to.
// Reads of a missing attribute or of an element without content give a null QString.
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node node) : m_node(node) {}

    bool isNull() const { return !m_node; }
    explicit operator bool() const { return static_cast<bool>(m_node); }
    bool operator==(const XmlElement& other) const { return m_node == other.m_node; }

    QString name() const;
    XmlElement parent() const;

    // Only element children are met: text, comments and processing instructions are skipped.
    XmlElement firstChild() const;
    XmlElement nextSibling() const;
    QList<XmlElement> children() const;
    int childCount() const;
    int indexInParent() const;

    // The first child with this tag, or a null handle.
    XmlElement findChild(const QString& tag) const;
    // The first child with this tag, created (last) when there is none.
    XmlElement child(const QString& tag) const;
    // Inserts a new element at a 0-based position among the element children; -1 or past the end appends.
    XmlElement addChild(const QString& tag, int position = -1) const;
    // Inserts a deep copy of an element (from any document) at a position, as addChild does.
    XmlElement insertCopy(const XmlElement& source, int position = -1) const;
    // Removes this element and its subtree from its parent.
    void remove();

    // The text of an element whose content is text only; null when it has no content or holds elements.
    QString value() const;
    // value() in UTF-8, without making it a QString: a view of the document's own text when the content
    // is one run of text, else of the runs gathered into `gathered`. Valid while both are.
    QByteArrayView valueUtf8(QByteArray& gathered) const;
    // Whether value() is not empty, without making it.
    bool hasValue() const;
    void setValue(const QString& text) const;
    // The value of the first child with this tag; null when there is no such child.
    QString childValue(const QString& tag) const;
    // Writes the value of the first child with this tag, creating the child when missing.
    void setChildValue(const QString& tag, const QString& text) const;

    QString attribute(const QString& name) const;
    // Whether the attribute is there with exactly this value (7-bit), read without making a string of it.
    bool attributeIs(const QString& name, const char* value) const;
    bool hasAttribute(const QString& name) const;
    // The same by a 7-bit name, as the program's code names attributes: looked up as it is.
    QString attribute(const char* name) const;
    bool attributeIs(const char* name, const char* value) const;
    bool hasAttribute(const char* name) const;
    // attribute(name) in UTF-8: a view of the document's own text, empty when there is no such attribute.
    QByteArrayView attributeUtf8(const char* name) const;
    // Several attributes by their 7-bit names in one pass over the element's attributes: values[i]
    // becomes the stored (UTF-8) value of names[i], or null when the element has no such attribute.
    void attributeValues(std::span<const char* const> names, std::span<const char*> values) const;
    void setAttribute(const QString& name, const QString& value) const;
    void removeAttribute(const QString& name) const;

    pugi::xml_node node() const { return m_node; }

private:
    mutable pugi::xml_node m_node; // edits through the handle change the document, not the handle
};

// An XML file held in memory: loaded from a file, edited through XmlElement handles, saved back in
// the encoding and with the declaration it was loaded with, indented with one tab per level.
// Text line breaks (CR LF) survive a save and a load unchanged.
class XmlDocument {
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Latin1, Windows1252, Ascii };

    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Replaces the content with the file's. Throws Error naming the file when it cannot be read, and
    // XmlLoadError when it cannot be parsed (or holds a NUL, or names an encoding the program does not
    // read); the document is then left empty. The encoding is the one the first declaration the parser
    // finds names, wherever it stands; a byte order mark or a UTF-16 "<" goes before it.
    void load(const QString& path);
    void loadFromData(const QByteArray& data, const QString& path = QString());
    // Writes the whole tree atomically: a failure leaves the old file whole. Throws Error on failure, and
    // without writing when the bytes in the document's encoding would not load back as this document.
    void save(const QString& path) const;
    QByteArray toBytes() const;

    // Replaces the content with a deep copy of another document's (file name and encoding included).
    void copyFrom(const XmlDocument& other);
    void clear();

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    Encoding encoding() const { return m_encoding; }
    static QString encodingName(Encoding encoding);
    bool isEmpty() const;
    XmlElement documentElement() const;
    // Makes a new document element with this tag (an empty document gets a UTF-8 declaration).
    XmlElement createDocumentElement(const QString& tag);

private:
    // The fast reading of a UTF-8 file; false, the document empty, when it needs the careful one.
    bool loadUtf8InPlace(QFile& file, const QString& path, bool byteOrderMark);
    QByteArray utf8Text() const;
    // Whether `bytes` load into a document whose text is `text`.
    static bool readsBackAs(const QByteArray& bytes, const QByteArray& text);
    void remember(const QString& path, Encoding encoding, bool byteOrderMark);

    std::unique_ptr<pugi::xml_document> m_doc;
    QString m_fileName;
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
};

} // namespace tavistra

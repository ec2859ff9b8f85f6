// Loads arbitrary bytes as an XML document, from a file and from memory: both readings agree, either
// reading the same document or refusing it. A document that loaded is changed as a tick changes it and
// saved: the save either writes what loads back to the same document, or refuses and leaves the file
// as it was.
#include "store/xmldocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace {

bool sameNode(const pugi::xml_node& a, const pugi::xml_node& b) {
    if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0 ||
        std::strcmp(a.value(), b.value()) != 0)
        return false;
    pugi::xml_attribute x = a.first_attribute();
    pugi::xml_attribute y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute()) {
        if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0)
            return false;
    }
    if (x || y)
        return false;
    pugi::xml_node c = a.first_child();
    pugi::xml_node d = b.first_child();
    for (; c && d; c = c.next_sibling(), d = d.next_sibling()) {
        if (!sameNode(c, d))
            return false;
    }
    return !c && !d;
}

bool sameDocument(const tavistra::XmlDocument& a, const tavistra::XmlDocument& b) {
    return a.encoding() == b.encoding() &&
           sameNode(a.documentElement().node().root(), b.documentElement().node().root());
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fuzz.xml"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    writeBytes(path, bytes);

    tavistra::XmlDocument fromFile;
    tavistra::XmlDocument fromMemory;
    bool fileRead = true;
    bool memoryRead = true;
    try {
        fromFile.load(path);
    } catch (const tavistra::Error&) {
        fileRead = false;
    }
    try {
        fromMemory.loadFromData(bytes, path);
    } catch (const tavistra::Error&) {
        memoryRead = false;
    }
    if (fileRead != memoryRead || (fileRead && !sameDocument(fromFile, fromMemory)))
        std::abort();
    if (!fileRead)
        return 0;

    fromFile.documentElement().setAttribute(QStringLiteral("chk"), QStringLiteral("yes"));
    try {
        fromFile.save(path);
    } catch (const tavistra::Error&) {
        if (fileBytes(path) != bytes)
            std::abort(); // a refused save touched the file
        return 0;
    }
    tavistra::XmlDocument again;
    again.load(path); // an error here escapes and ends the run: what was saved does not load
    if (!sameDocument(fromFile, again))
        std::abort();
    return 0;
}

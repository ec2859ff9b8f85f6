/*
 * Exercises loading, editing and saving XML through XmlDocument and the XmlElement handles it
 * gives out. Most cases load bytes, change something through a handle, save, and load the result
 * into a second document, so that what is compared comes from the written bytes and not from
 * memory. Bytes matter as much as the tree: encodings, line ends, comments and blank texts have to
 * survive the round trip. Input that cannot be read, or a document its encoding cannot hold, must
 * raise an error that leaves the document empty or the file on disk as it was.
 */
#include "store/xmldocument.h"
#include "support/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// Opened without QIODevice::Text, so CR LF and bytes outside ASCII reach the comparisons
// untranslated.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A fatal gtest assertion needs a function returning void, and it leaves this helper alone, not
// the calling test. The file is flushed and closed when f goes out of scope, so callers can load
// it straight away.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A section-like document with CR LF texts, comments and stray text between elements.
const QString kBody =
    QStringLiteral("<!-- master copy -->\r\n"
                   "<Section name=\"Roofing\" reportno=\"\">\r\n"
                   "\t<General name=\"General\">\r\n"
                   "\t\t<Component name=\"Caf\u00e9 roof \u20ac \u6f22\" required=\"yes\">\r\n"
                   "\t\t\t<Narrative name=\"Two lines\" style=\"5\" chk=\"yes\" hint=\"a &amp; b &lt; "
                   "c\">First line\r\nSecond line</Narrative>\r\n"
                   "\t\t\t<Narrative name=\"Empty\" chk=\"no\"></Narrative>\r\n"
                   "\t\t</Component>\r\n"
                   "\t\tstray words\r\n"
                   "\t\t<!-- a comment -->\r\n"
                   "\t\t<Note>no name</Note>\r\n"
                   "\t</General>\r\n"
                   "</Section>\r\n");

// Pairs the name written in the declaration with the encoding the document must report after
// loading it.
struct EncodingCase {
    const char* declared;
    XmlDocument::Encoding encoding;
};

class XmlEncodings : public ::testing::TestWithParam<EncodingCase> {};

// Builds the input bytes independently of XmlDocument, so a mistake in its writer cannot hide in
// the test data. The text must stay within 16-bit characters: one stored as a surrogate pair would
// come out as two separate references.
QByteArray encode(const QString& text, XmlDocument::Encoding encoding) {
    switch (encoding) {
    case XmlDocument::Encoding::Utf16LE: {
        QByteArray bytes("\xFF\xFE", 2);
        // size() counts 16-bit units, hence the doubling. utf16() gives them in the machine's own
        // byte order, which agrees with the FF FE mark on a little-endian host.
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }
    case XmlDocument::Encoding::Latin1:
    case XmlDocument::Encoding::Windows1252:
    case XmlDocument::Encoding::Ascii: {
        // Characters the 8-bit code page lacks are written as references, as any XML writer would.
        const unsigned count = encoding == XmlDocument::Encoding::Ascii ? 0x80 : 0x100;
        QByteArray bytes;
        // The euro sign, U+20AC, becomes byte 80 in Windows-1252 but "&#8364;" in Latin-1 and
        // ASCII. U+00E9 is the single byte E9 in the two 8-bit pages and "&#233;" in ASCII, while
        // U+6F22 becomes "&#28450;" in all three.
        for (const QChar c : text) {
            if (c.unicode() == 0x20AC && encoding == XmlDocument::Encoding::Windows1252)
                bytes.append('\x80');
            else if (c.unicode() < count)
                bytes.append(static_cast<char>(c.unicode()));
            else
                bytes.append("&#" + QByteArray::number(c.unicode()) + ";");
        }
        return bytes;
    }
    default:
        return text.toUtf8();
    }
}

} // namespace

TEST_P(XmlEncodings, LoadsListsNamedElementsAndSavesBackUnchanged) {
    const EncodingCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("roofing.xml");
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n").arg(c.declared);
    // The name in the declaration and the bytes come from the same case, so they agree; the same
    // body then has to give the same tree in every encoding.
    writeAll(path, encode(declaration + kBody, c.encoding));

    XmlDocument doc;
    doc.load(path);
    EXPECT_EQ(doc.encoding(), c.encoding);
    EXPECT_EQ(doc.fileName(), path);
    XmlElement general = doc.documentElement().firstChild();
    ASSERT_EQ(general.name(), "General");
    const auto children = general.children();
    ASSERT_EQ(children.size(), 2); // stray text and comment are not listed
    const XmlElement component = children[0];
    EXPECT_EQ(component.attribute("name"), QStringLiteral("Caf\u00e9 roof \u20ac \u6f22"));
    const XmlElement narrative = component.firstChild();
    EXPECT_EQ(narrative.value(), "First line\r\nSecond line");
    EXPECT_EQ(narrative.attribute("hint"), "a & b < c");
    // An element without text and an attribute that is absent both read as null, which callers can
    // tell apart from an empty string.
    EXPECT_TRUE(narrative.nextSibling().value().isNull());
    EXPECT_TRUE(narrative.attribute("photo").isNull());

    // Change a text and save in place: the declaration and encoding are kept, and everything reads back.
    narrative.setValue("Changed\r\nover two lines");
    doc.save(path);
    const QByteArray saved = readAll(path);
    // The plain byte searches work for the 8-bit encodings, where ASCII characters are single
    // bytes. In UTF-16 a zero byte follows each of them, so "\n\t<General" would not be found.
    if (c.encoding != XmlDocument::Encoding::Utf16LE) {
        // The last two characters, CR LF, are cut off, so the line end after the declaration is
        // not part of the comparison.
        EXPECT_TRUE(saved.startsWith(declaration.left(declaration.size() - 2).toLatin1()))
            << saved.left(60).constData();
        EXPECT_TRUE(saved.contains("\n\t<General")); // one tab per level
    } else {
        EXPECT_TRUE(saved.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
    }

    // Loading turned the references into characters, so they appear here only because the writer
    // made them again.
    if (c.encoding == XmlDocument::Encoding::Ascii) {
        EXPECT_TRUE(std::all_of(saved.begin(), saved.end(), [](char b) { return (b & 0x80) == 0; }))
            << "characters outside ASCII go out as references";
        EXPECT_TRUE(saved.contains("Caf&#233; roof &#8364;"));
    }

    // A fresh document holds nothing from the first one, so the edited text must have come through
    // the file. Equal toBytes() results also show that a second save would change nothing.
    XmlDocument again;
    again.load(path);
    EXPECT_EQ(again.encoding(), c.encoding);
    const XmlElement reloaded = again.documentElement().firstChild().firstChild();
    EXPECT_EQ(reloaded.attribute("name"), QStringLiteral("Caf\u00e9 roof \u20ac \u6f22"));
    EXPECT_EQ(reloaded.firstChild().value(), "Changed\r\nover two lines");
    EXPECT_EQ(reloaded.firstChild().attribute("style"), "5");
    EXPECT_EQ(again.toBytes(), doc.toBytes());
}

// The test body runs once for each value listed here. A new encoding needs an entry, and a branch
// in encode() as well if it is not UTF-8.
INSTANTIATE_TEST_SUITE_P(Encodings, XmlEncodings,
                         ::testing::Values(EncodingCase{"UTF-8", XmlDocument::Encoding::Utf8},
                                           EncodingCase{"UTF-16", XmlDocument::Encoding::Utf16LE},
                                           EncodingCase{"ISO-8859-1", XmlDocument::Encoding::Latin1},
                                           EncodingCase{"windows-1252", XmlDocument::Encoding::Windows1252},
                                           EncodingCase{"us-ascii", XmlDocument::Encoding::Ascii}));

// A parser that drops blank text, or turns CR LF into a lone LF as XML readers normally do, would
// lose these values. They have to come back character for character.
TEST(XmlDocument, TextsOfBlanksAndBlankLinesLoadBackAsSaved) {
    const char* const texts[] = {" ", "   ", "\t", "\r\n", "\r\n\r\n", " \r\n \r\n", "  text  "};
    QTemporaryDir dir;
    const QString path = dir.filePath("general.xml");
    XmlDocument doc;
    doc.loadFromData("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<General><Site/></General>");
    XmlElement site = doc.documentElement().firstChild();
    for (const char* text : texts)
        site.addChild("Comments").setValue(QString::fromLatin1(text));
    // The elements were appended in the order of texts, so after reloading the child at position i
    // belongs to texts[i].
    doc.save(path);

    XmlDocument again;
    again.load(path);
    const auto comments = again.documentElement().firstChild().children();
    ASSERT_EQ(std::size_t(comments.size()), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(comments[qsizetype(i)].value(), QString::fromLatin1(texts[i])) << i;
    EXPECT_EQ(again.toBytes(), doc.toBytes());
}

TEST(XmlDocument, ValuesNullAndEmpty) {
    XmlDocument doc;
    doc.loadFromData("<r><a>text</a><b/><c><d/></c></r>");
    XmlElement root = doc.documentElement();
    EXPECT_EQ(root.childValue("a"), "text");
    EXPECT_TRUE(root.childValue("b").isNull());
    EXPECT_TRUE(root.childValue("c").isNull()); // not text-only
    EXPECT_TRUE(root.childValue("missing").isNull());
    EXPECT_TRUE(root.findChild("missing").isNull());

    // Setting an empty text leaves nothing to read back, so "a" is null after the reload, while
    // "e" did not exist and is created. An attribute behaves differently: "flag" is written with
    // an empty value and comes back present but empty.
    root.setChildValue("a", "");
    root.setChildValue("e", "new");
    root.setAttribute("flag", "");
    XmlDocument again;
    again.loadFromData(doc.toBytes());
    EXPECT_TRUE(again.documentElement().childValue("a").isNull());
    EXPECT_EQ(again.documentElement().childValue("e"), "new");
    EXPECT_FALSE(again.documentElement().attribute("flag").isNull());
    EXPECT_TRUE(again.documentElement().attribute("flag").isEmpty());
}

// Several attributes read in one pass give what reading each alone gives: present, empty, absent,
// names sharing a first letter, and a null element.
TEST(XmlDocument, AttributeValuesInOnePass) {
    XmlDocument doc;
    doc.loadFromData("<r><n cost=\"\" caption=\"c\" photo=\"p.jpg\" cat=\"x\" loc=\"\u00e9\"/></r>");
    const std::array<const char*, 5> names = {"photo", "caption", "cost", "location", "loc"};
    std::array<const char*, 5> values{};
    // Results land at the position of their name. "cost" is present but empty and gives "",
    // whereas "location" is absent and gives a null pointer even though "loc" is a prefix of it.
    doc.documentElement().firstChild().attributeValues(names, values);
    EXPECT_STREQ(values[0], "p.jpg");
    EXPECT_STREQ(values[1], "c");
    EXPECT_STREQ(values[2], "");
    EXPECT_EQ(values[3], nullptr);
    EXPECT_STREQ(values[4], "\u00e9");

    // Filling the slots first shows that a null element overwrites them all with null pointers and
    // does not just return early.
    values.fill("stale");
    XmlElement().attributeValues(names, values);
    for (const char* value : values)
        EXPECT_EQ(value, nullptr);
}

// Text in one run or several, beside comments or elements; names beyond short ASCII ones.
TEST(XmlDocument, ValuesOfEveryKindOfContentAndNamesOfAnyLength) {
    const QString longName = QString(70, QLatin1Char('n'));
    XmlDocument doc;
    // arg() replaces every %1, so the 70-letter name serves as opening tag, attribute and closing
    // tag. The markup carries no declaration and is passed as UTF-8.
    doc.loadFromData(
        QStringLiteral("<r><a>text</a><b/><c><d/></c><e>one<![CDATA[two]]></e><f><!-- n -->text</f>"
                       "<g>text<h/></g><i><![CDATA[]]></i><j>\u00e9t\u00e9</j><\u00fcber k=\"1\"/>"
                       "<%1 %1=\"long\">x</%1></r>")
            .arg(longName)
            .toUtf8());
    const XmlElement root = doc.documentElement();
    // Text and CDATA runs are joined, so "e" gives "onetwo", and the comment in "f" is passed
    // over. A child element beside the text, as in "g", makes the value null, and so does an empty
    // CDATA section.
    const struct {
        const char* tag;
        QString value;
    } cases[] = {{"a", "text"}, {"b", {}}, {"c", {}}, {"e", "onetwo"},
                 {"f", "text"}, {"g", {}}, {"i", {}}, {"j", QStringLiteral("\u00e9t\u00e9")}};
    for (const auto& c : cases) {
        const XmlElement element = root.findChild(QString::fromLatin1(c.tag));
        ASSERT_FALSE(element.isNull()) << c.tag;
        EXPECT_EQ(element.value(), c.value) << c.tag;
        // QString compares null and empty as equal, so the line above cannot tell them apart.
        EXPECT_EQ(element.value().isNull(), c.value.isNull()) << c.tag;
        EXPECT_EQ(element.hasValue(), !c.value.isEmpty()) << c.tag;
    }
    EXPECT_EQ(root.findChild(QStringLiteral("\u00fcber")).attribute("k"), "1");
    EXPECT_EQ(root.findChild(longName).attribute(longName), "long");
    EXPECT_TRUE(root.findChild(longName).hasAttribute(longName));
    EXPECT_FALSE(root.hasValue());
}

TEST(XmlDocument, ChildAccessorCreatesAddChildInsertsAtPositions) {
    XmlDocument doc;
    doc.loadFromData("<r><x name=\"1\"/><!-- c --><x name=\"2\"/></r>");
    XmlElement root = doc.documentElement();
    // The first call creates the missing element and the second returns the same one. The count is
    // 3 because the comment is not an element.
    XmlElement created = root.child("Summary");
    EXPECT_FALSE(created.isNull());
    EXPECT_EQ(root.child("Summary"), created);
    EXPECT_EQ(root.childCount(), 3);

    // Positions count elements, not comments. From x, x, Summary, inserting at 0 gives first, x,
    // x, Summary, and inserting at 2 then puts "third" before the second x. Both -1 and a position
    // past the end append.
    root.addChild("first", 0);
    root.addChild("third", 2);
    root.addChild("last", -1);
    root.addChild("beyond", 99);
    QStringList names;
    for (const XmlElement& e : root.children())
        names << e.name();
    EXPECT_EQ(names, QStringList({"first", "x", "third", "x", "Summary", "last", "beyond"}));
    EXPECT_EQ(root.children()[3].indexInParent(), 3);
}

TEST(XmlDocument, DeepCopyMovesAnElementBetweenDocuments) {
    XmlDocument from;
    from.loadFromData("<r><c name=\"A\"><n name=\"1\" chk=\"yes\">one</n><n name=\"2\">two</n></c></r>");
    XmlDocument to;
    to.loadFromData("<r><c name=\"B\"/></r>");
    XmlElement source = from.documentElement().firstChild();
    XmlElement copy = to.documentElement().insertCopy(source, 0);
    // The source is removed before the copy is read, so the copy must own its whole subtree,
    // children and texts included.
    source.remove();
    EXPECT_EQ(from.documentElement().childCount(), 0);
    EXPECT_EQ(copy.attribute("name"), "A");
    EXPECT_EQ(copy.firstChild().value(), "one");
    EXPECT_EQ(copy.firstChild().nextSibling().value(), "two");
    EXPECT_EQ(to.documentElement().children()[1].attribute("name"), "B");
}

// An 8-bit file's encoding is the one its first declaration names, wherever the parser finds it: the
// same declaration that a save writes back.
TEST(XmlDocument, TheEncodingIsTheOneTheDeclarationNames) {
    using E = XmlDocument::Encoding;
    // Single quotes, blanks around "=", an upper-case target and 300 blanks inside the declaration
    // are all accepted, so it cannot be searched for in a fixed form or a short prefix. An
    // encoding attribute on an element does not count, the first of two declarations wins, and a
    // missing or empty name means UTF-8.
    const struct {
        QByteArray head;
        E expected;
    } cases[] = {
        {" \r\n\t<?xml version=\"1.0\" encoding='windows-1252'?>", E::Windows1252},
        {"<?xml version=\"1.0\" encoding = \"ISO-8859-1\" ?>", E::Latin1},
        {"<?xml version='1.0' encoding='us-ascii'?>", E::Ascii},
        {"<?xml version=\"1.0\"?><r encoding=\"latin1\"/>", E::Utf8},
        {"<?XML version=\"1.0\" encoding=\"latin1\"?>", E::Latin1},
        {"<!-- first --><?xml version=\"1.0\" encoding=\"latin1\"?>", E::Latin1},
        {"junk <?xml version=\"1.0\" encoding=\"latin1\"?>", E::Latin1},
        {"<?xml" + QByteArray(300, ' ') + "encoding=\"latin1\"?>", E::Latin1},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><?xml encoding=\"bogus\"?>", E::Latin1},
        {"<?xml version=\"1.0\" encoding=\"\"?>", E::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head.toStdString());
        XmlDocument doc;
        doc.loadFromData(c.head + "<r/>");
        EXPECT_EQ(doc.encoding(), c.expected);
    }
    // A name the program does not read is refused however the declaration is placed.
    for (const QByteArray head : {"junk <?xml version=\"1.0\" encoding=\"bogus\"?>",
                                  "<?xml version=\"1.0\" encoding=\"utf 8\" encoding=\"latin1\"?>",
                                  "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"}) {
        // With two encoding attributes the first decides, so "latin1" does not rescue "utf 8".
        // "UTF-16" is refused here because the bytes themselves are 8-bit.
        XmlDocument doc;
        EXPECT_THROW(doc.loadFromData(head + "<r/>"), XmlLoadError) << head.toStdString();
    }
}

// Whatever the program saves loads back as the same document; what the file's encoding cannot hold is
// refused, naming the file and leaving it as it was.
TEST(XmlDocument, SavesWhatLoadsBackOrRefuses) {
    QTemporaryDir dir;
    const QString path = dir.filePath("roofing.xml");
    const QString text = QStringLiteral("Caf\u00e9 fa\u00e7ade \u2013");

    // The letters after \xE7 are written as escapes because a, d and e are hex digits and would
    // otherwise be taken into the escape. The dash, U+2013 or 8211, is not in Latin-1 and has to
    // stay a reference.
    writeAll(path, "<!-- notes -->\r\n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                   "<r><n chk=\"no\">Caf\xE9 fa\xE7\x61\x64\x65 &#8211;</n></r>\r\n");
    XmlDocument doc;
    doc.load(path);
    EXPECT_EQ(doc.documentElement().childValue("n"), text);
    doc.documentElement().findChild("n").setAttribute("chk", "yes");
    doc.save(path);
    EXPECT_TRUE(readAll(path).contains("Caf\xE9 fa\xE7\x61\x64\x65 &#8211;"));
    XmlDocument again;
    again.load(path);
    EXPECT_EQ(again.documentElement().childValue("n"), text);
    EXPECT_EQ(again.toBytes(), doc.toBytes());

    // The character outside ASCII stands in an attribute name, where XML allows no reference, so
    // us-ascii has no way to write it. Loading accepts it, and the refusal comes at the save.
    const QByteArray ascii = "<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n<r not\xE9=\"1\"/>\n";
    writeAll(path, ascii);
    doc.load(path);
    // Makes the document differ from the file, so the comparison after the failed save would
    // notice a partial or completed write.
    doc.documentElement().setAttribute("chk", "yes");
    try {
        doc.save(path);
        FAIL() << "saved " << readAll(path).toStdString();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_EQ(readAll(path), ascii);

    // A comment holding "--" (which XML does not allow, though the parser takes it) is read as it will be
    // written, so that what was loaded is what loads back.
    writeAll(path, "<r><!-- a--b <!-- c- --></r>");
    doc.load(path);
    doc.documentElement().setAttribute("chk", "yes");
    doc.save(path);
    again.load(path);
    // Each "--" is split by a blank: " a--b <!-- c- " becomes " a- -b <!- - c- ". The split is
    // already there after the first load, so the reload gives the same text.
    EXPECT_STREQ(doc.documentElement().node().first_child().value(), " a- -b <!- - c- ");
    EXPECT_STREQ(again.documentElement().node().first_child().value(), " a- -b <!- - c- ");
}

// A NUL byte is refused wherever it stands, by the file and the memory readings alike, naming its line.
TEST(XmlDocument, ANulIsRefusedByEveryReading) {
    QTemporaryDir dir;
    const QString path = dir.filePath("nul.xml");
    // The lengths are given because a QByteArray built from a bare literal would end at the first
    // NUL. The last case is UTF-16 without a mark: the zero halves of its ordinary characters are
    // no fault, while the character made of two zero bytes is.
    const QByteArray cases[] = {
        QByteArray("<r>\n<a\0 b=\"1\"/></r>", 19),
        QByteArray("<r/>\n\0<x", 8),
        QByteArray("\xEF\xBB\xBF<r>\n\0</r>", 12),
        QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\n\xE9\0</r>", 53),
        QByteArray("<\0r\0>\0\n\0\0\0<\0/\0r\0>\0", 18),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        writeAll(path, bytes);
        for (int fromFile = 0; fromFile < 2; ++fromFile) {
            XmlDocument doc;
            try {
                fromFile ? doc.load(path) : doc.loadFromData(bytes, path);
                FAIL() << "loaded";
            } catch (const XmlLoadError& e) {
                EXPECT_TRUE(e.message().contains("NUL")) << e.message().toStdString();
                // In each case exactly one line end comes before the NUL.
                EXPECT_EQ(e.line(), 2);
            }
            EXPECT_TRUE(doc.isEmpty());
        }
    }
}

TEST(XmlDocument, DamagedFilesFailClearlyAndSavesAreAtomic) {
    QTemporaryDir dir;
    XmlDocument doc;
    const QString broken = dir.filePath("broken.xml");
    writeAll(broken, "<r><a>unclosed</r>");
    try {
        doc.load(broken);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(broken));
    }
    // A failed load must not leave the part of the tree that was parsed before the error.
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_THROW(doc.load(dir.filePath("missing.xml")), Error);
    EXPECT_THROW(doc.loadFromData("<?xml version=\"1.0\" encoding=\"EBCDIC\"?><r/>"), Error);
    EXPECT_THROW(doc.loadFromData(""), Error);

    // A save into a folder that does not exist fails and leaves nothing behind.
    doc.loadFromData("<r/>");
    EXPECT_THROW(doc.save(dir.filePath("no/such/folder/x.xml")), Error);
}

#include "output/reportfiles.h"
#include "output/textescape.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace tavistra;

TEST(TextEscape, LineBreakConversion) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", ""},
        {"one", "one"},
        {"one\r\ntwo", "one<br>two"},
        {"one\r\n", "one"},         // a CR stops the removal of trailing LFs: only the final LF goes
        {"one\r\n\r\n", "one<br>"}, // of several trailing empty lines only the last line break goes
        {"one\n\n", "one"},
        {"\r\none", "<br>one"},
        {"a\rb", "ab"},
        {"one\ntwo\n\r", "one<br>two<br>"}, // a CR at the very end keeps the LF before it
        {"\n\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convertLineBreaks(c.text, u"<br>"), c.expected) << c.text.toStdString();
}

// The one-pass conversions of page texts give what escaping and then converting the line breaks gives.
TEST(TextEscape, TextWithLineBreaksIsEscapingThenConverting) {
    const QString texts[] = {"",
                             "plain",
                             "a & b",
                             "<b>\"x\"</b>\r\n",
                             "one\r\ntwo & three\n\n",
                             "\n\n",
                             "&\r",
                             "x\ry\n\r",
                             "\"\r\n<\n>",
                             "{\\b}\r\n\\",
                             QString::fromUtf8("caf\u00e9 \u20ac & \U0001F600\r\nend")};
    for (const QString& text : texts) {
        const QString twoPasses = convertLineBreaks(htmlText(QStringView(text)), u"<br>");
        EXPECT_EQ(htmlTextWithLineBreaks(text, u"<br>"), twoPasses) << text.toStdString();
        EXPECT_EQ(htmlText(text), htmlText(QStringView(text))) << text.toStdString();
        EXPECT_EQ(rtfTextWithLineBreaks(text, u"\\par "), convertLineBreaks(rtfText(text), u"\\par "))
            << text.toStdString();
    }
}

TEST(TextEscape, TrimBlanksRemovesControlCharactersToo) {
    EXPECT_EQ(trimBlanks(" \t\r\n x y \x01"), "x y");
    EXPECT_EQ(trimBlanks(" \r\n "), "");
}

TEST(TextEscape, HtmlTextsAttributesAndUrls) {
    EXPECT_EQ(htmlText(u"a & <b> \"c\" 'd'"), "a &amp; &lt;b&gt; &quot;c&quot; 'd'");
    EXPECT_EQ(htmlAttribute(u"o'neil \"x\""), "o&#39;neil &quot;x&quot;");
    EXPECT_EQ(urlFromTyped(u"https://x.org/a b?c=1&d=\"<{|}>\"#top%20"),
              "https://x.org/a%20b?c=1&d=%22%3C%7B%7C%7D%3E%22#top%20");
    EXPECT_EQ(urlFromTyped(QString::fromUtf8("caf\u00e9.org/\u20ac")), "caf%C3%A9.org/%E2%82%AC");
    EXPECT_EQ(urlPathSegment(u"my photo#1?.bmp"), "my%20photo%231%3F.bmp");
}

TEST(TextEscape, HtmlLinesAreWindows1252WithReferencesForTheRest) {
    QByteArray line("x");
    appendHtmlLine(line, QString::fromUtf8("<b>Ren\u00e9e \u20ac \u6f22 \U0001F600</b>"));
    EXPECT_EQ(line, QByteArray("x<b>Ren\xe9"
                               "e \x80 &#28450; &#128512;</b>"));
}

TEST(TextEscape, RtfTextIsSevenBit) {
    EXPECT_EQ(rtfText(QString::fromUtf8("a\\b{c}d \u00e9\u20ac \u6f22\uffff\U0001F600")),
              "a\\\\b\\{c\\}d \\'e9\\'80 \\u28450?\\u-1?\\u-10179?\\u-8704?");
    EXPECT_EQ(rtfFieldArgument(u"a\"b\\c"), "a\\\\\"b\\\\\\\\c");
}

// Stored texts escaped straight from their UTF-8 give what escaping their QString gives, whatever the
// bytes: well-formed or not, every plane, byte order marks, noncharacters, line breaks anywhere.
TEST(TextEscape, RtfOfUtf8IsRtfOfTheText) {
    std::vector<QByteArray> texts = {
        "",
        "plain",
        "a\\b{c}\r\n\n",
        "\n\n",
        "x\ry\n\r",
        "caf\xc3\xa9 \xe2\x82\xac \xe6\xbc\xa2 \xf0\x9f\x98\x80\r\nend\n",
        "\xef\xbb\xbf"
        "bom first",
        "\xef\xbf\xbf \xef\xb7\x90 \xf4\x8f\xbf\xbf",               // noncharacters
        "\xc0\xaf \xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xf8", // overlong, surrogate, too large
        "cut short \xe2\x82",
        "\x80\xbf lone continuations",
        "\xc2\x81\xc2\x9f\xc2\xa0", // controls and a no-break space
    };
    // Random texts of the bytes that matter, for the combinations no list names.
    const char alphabet[] = {'a',    ' ',    '\\',   '{',    '}',    '\r',   '\n',   '\xc3', '\xa9', '\xe2',
                             '\x82', '\xac', '\xf0', '\x9f', '\x98', '\x80', '\xef', '\xbb', '\xbf', '\xed'};
    std::mt19937 random(7);
    for (int text = 0; text < 3000; ++text) {
        QByteArray bytes;
        for (int length = static_cast<int>(random() % 12); length > 0; --length)
            bytes += alphabet[random() % sizeof alphabet];
        texts.push_back(bytes);
    }
    for (const QByteArray& utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        std::string plain("x");
        appendRtfText(plain, utf8);
        EXPECT_EQ(plain, "x" + rtfText(text).toLatin1().toStdString()) << utf8.toHex().toStdString();
        std::string block("x");
        appendRtfTextWithLineBreaks(block, utf8, "\\par ");
        EXPECT_EQ(block, "x" + rtfTextWithLineBreaks(text, u"\\par ").toLatin1().toStdString())
            << utf8.toHex().toStdString();
    }
}

TEST(ReportFiles, FileNamesFromDocumentsAreReducedToABareName) {
    const struct {
        QString stored;
        QString bare;
    } cases[] = {
        {"photo.bmp", "photo.bmp"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Pictures\\house.bmp", "house.bmp"},
        {"/abs/sketch-1.bmp", "sketch-1.bmp"},
        {"..", ""},
        {"sub/..", ""},
        {"folder/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bareFileName(c.stored), c.bare) << c.stored.toStdString();
}

#include "support/ellipsis.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// One unit per UTF-16 code unit keeps the expected results readable.
const TextWidth kPerChar = [](const QString& text) { return static_cast<int>(text.size()); };

const QString kPath = QStringLiteral("C:\\Program Files\\Tavistra\\Reports\\report.rtf"); // 44 units

struct Case {
    QString text;
    int width;
    TEllipseType type;
    QString expected;
};

} // namespace

TEST(Ellipsis, ShortensLabelTextsToTheirWidth) {
    const Case cases[] = {
        {kPath, 44, TEllipseType::etNone, kPath}, // fits
        // A path keeps its start, "..." and the last separator with the file name.
        {kPath, 30, TEllipseType::etNone, "C:\\Program Files...\\report.rtf"},
        {kPath, 30, TEllipseType::etPathEllipse, "C:\\Program Files...\\report.rtf"},
        {kPath, 30, TEllipseType::etURLEllipse, "C:\\Program Files...\\report.rtf"},
        {"http://www.example.com/updates/setup.exe", 30, TEllipseType::etURLEllipse,
         "http://www.exampl.../setup.exe"},
        // The end type shortens at the end only.
        {kPath, 30, TEllipseType::etEndEllipse, "C:\\Program Files\\Tavistra\\R..."},
        // Without a separator every type shortens at the end.
        {"abcdefghijklmnop", 8, TEllipseType::etPathEllipse, "abcde..."},
        {"abcdefghijklmnop", 8, TEllipseType::etNone, "abcde..."},
        // The file name alone is too long for a path form: the end form stays.
        {"a/verylongfilename.txt", 10, TEllipseType::etNone, "a/veryl..."},
        // A separator at the very start leaves no start to keep before it.
        {"/abcdefghijkl", 8, TEllipseType::etNone, "/abcd..."},
        // Nothing fits: the text is used unchanged.
        {kPath, 3, TEllipseType::etNone, kPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        EXPECT_EQ(shortenToWidth(c.text, c.width, c.type, kPerChar), c.expected);
    }
}

TEST(Ellipsis, CellTextsDropEverythingWhenNoStartFits) {
    EXPECT_EQ(elideCellText("Roof", 4, kPerChar), "Roof");
    EXPECT_EQ(elideCellText("Roofing", 6, kPerChar), "Roo...");
    EXPECT_EQ(elideCellText("Roofing", 3, kPerChar), "");
    EXPECT_EQ(elideCellText("", 0, kPerChar), "");
}

TEST(Ellipsis, NeverSplitsASurrogatePair) {
    const QString text = QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600");
    EXPECT_EQ(endEllipsis(text, 6, kPerChar), "ab...");
    EXPECT_EQ(endEllipsis(text, 7, kPerChar),
              QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + "...");
}

TEST(Ellipsis, ResultFitsWithRealFontMetrics) {
    const QFontMetrics metrics{QFont()};
    const TextWidth measure = fontTextWidth(metrics);
    const int width = metrics.horizontalAdvance(kPath) / 2;
    for (TEllipseType type : {TEllipseType::etNone, TEllipseType::etEndEllipse}) {
        const QString shown = shortenToWidth(kPath, width, type, measure);
        EXPECT_LE(metrics.horizontalAdvance(shown), width);
        EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
    }
    EXPECT_TRUE(shortenToWidth(kPath, width, TEllipseType::etNone, measure).endsWith("\\report.rtf"));
}

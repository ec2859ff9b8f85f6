#include "store/narrativephotos.h"

#include <gtest/gtest.h>

using namespace tavistra;

namespace {

// A narrative element with these attributes.
XmlElement narrativeWith(XmlDocument& document, const QString& attributes) {
    document.loadFromData(("<N name=\"n\" " + attributes + ">text</N>").toUtf8());
    return document.documentElement();
}

// The photos as "file|caption" (a null caption as "file|-").
QStringList listed(const QList<NarrativePhoto>& photos) {
    QStringList result;
    for (const NarrativePhoto& photo : photos)
        result << photo.file + "|" + (photo.caption.isNull() ? QString("-") : photo.caption);
    return result;
}

} // namespace

TEST(NarrativePhotos, ReadInOrderLeavingOutPlacesWithoutAFile) {
    const struct {
        const char* attributes;
        QStringList photos;
    } cases[] = {
        {"", {}},
        {"photo=\"\" caption=\"\"", {}},
        {"photo=\"a.bmp\"", {"a.bmp|-"}},
        // Stored order does not matter, the places' numbers do; captions of places without a file and
        // places past the ninth are not photos.
        {"caption3=\"third\" photo3=\"c.bmp\" photo=\"a.bmp\" caption=\"first\" photo2=\"\" "
         "caption2=\"gone\" "
         "photo9=\"i.bmp\" photo10=\"j.bmp\"",
         {"a.bmp|first", "c.bmp|third", "i.bmp|-"}},
        {"photo=\"\" photo2=\"b.bmp\" caption2=\"second\"", {"b.bmp|second"}},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        EXPECT_EQ(listed(narrativePhotos(Narrative{narrativeWith(document, c.attributes)})), c.photos)
            << c.attributes;
    }
}

TEST(NarrativePhotos, WrittenBackInOrderEmptyingThePlacesLeftOver) {
    const struct {
        const char* attributes;
        QList<NarrativePhoto> photos;
        QStringList values; // name=value, in the order written
    } cases[] = {
        {"photo=\"a.bmp\" caption=\"A\"", {}, {"photo=", "caption="}},
        {"photo=\"a.bmp\" caption=\"A\" photo2=\"b.bmp\" caption2=\"B\" photo4=\"d.bmp\"",
         {{"b.bmp", "B"}},
         {"photo=b.bmp", "caption=B", "photo2=", "caption2=", "photo4="}},
        {"",
         {{"a.bmp", "A"}, {"b.bmp", {}}, {"c.bmp", "C"}},
         {"photo=a.bmp", "caption=A", "photo2=b.bmp", "caption2=", "photo3=c.bmp", "caption3=C"}},
    };
    for (const auto& c : cases) {
        XmlDocument document;
        const Narrative narrative{narrativeWith(document, c.attributes)};
        QStringList values;
        for (const auto& [name, value] : narrativePhotoValues(narrative, c.photos)) {
            values << name + "=" + value;
            narrative.element.setAttribute(name, value);
        }
        EXPECT_EQ(values, c.values) << c.attributes;
        // Read back, the narrative holds the photos written.
        EXPECT_EQ(narrativePhotos(narrative), c.photos) << c.attributes;
    }
}

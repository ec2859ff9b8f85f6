/*
 * Converts a finding's photos between a list and numbered attribute pairs. One table supplies the
 * names to both directions, with photos at even positions and captions at odd ones. Reading drops
 * places without a file, so storing the resulting list closes any gaps. Storing only produces name
 * and value pairs for the caller to apply; the narrative is not changed here.
 */
#include "store/narrativephotos.h"

#include <array>

namespace tavistra {

namespace {

// Photo and caption of each place, side by side: photo, caption, photo2, caption2, ….
constexpr std::array<const char*, 2 * kMaxNarrativePhotos> kAttributes = {
    "photo",  "caption",  "photo2", "caption2", "photo3", "caption3",
    "photo4", "caption4", "photo5", "caption5", "photo6", "caption6",
    "photo7", "caption7", "photo8", "caption8", "photo9", "caption9"};

} // namespace

// Place 1 is index 0 and place 9 is index 16. A place outside 1 to 9 makes at() throw.
QString narrativePhotoAttribute(int place) {
    return QString::fromLatin1(kAttributes.at(static_cast<size_t>(2 * (place - 1))));
}

QString narrativeCaptionAttribute(int place) {
    return QString::fromLatin1(kAttributes.at(static_cast<size_t>(2 * (place - 1) + 1)));
}

QList<NarrativePhoto> narrativePhotos(const Narrative& narrative) {
    // Starts as null pointers; below, a null and an empty text both mean no file.
    std::array<const char*, kAttributes.size()> values{};
    narrative.element.attributeValues(kAttributes, values);
    QList<NarrativePhoto> photos;
    for (size_t i = 0; i < values.size(); i += 2) {
        if (!values[i] || !*values[i])
            continue;
        photos.append(
            {QString::fromUtf8(values[i]), values[i + 1] ? QString::fromUtf8(values[i + 1]) : QString()});
    }
    return photos;
}

QList<std::pair<QString, QString>> narrativePhotoValues(const Narrative& narrative,
                                                        const QList<NarrativePhoto>& photos) {
    QList<std::pair<QString, QString>> values;
    // With three photos, places 1 to 3 get values, and places 4 to 9 are emptied only where the
    // attribute exists, so no empty attributes are added.
    for (int place = 1; place <= kMaxNarrativePhotos; ++place) {
        const QString photo = narrativePhotoAttribute(place);
        const QString caption = narrativeCaptionAttribute(place);
        if (place <= photos.size()) {
            const NarrativePhoto& stored = photos[place - 1];
            values.append({photo, stored.file});
            values.append({caption, stored.caption});
        } else if (place == 1) {
            values.append({photo, QString()});
            values.append({caption, QString()});
        } else {
            for (const QString& name : {photo, caption}) {
                if (narrative.element.hasAttribute(name))
                    values.append({name, QString()});
            }
        }
    }
    return values;
}

} // namespace tavistra

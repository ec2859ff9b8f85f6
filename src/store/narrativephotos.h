#pragma once

// The photos of a finding. A narrative names its first photo in `photo` and `caption`, as older readers
// expect, and up to eight more in `photo2` / `caption2` … `photo9` / `caption9`, attributes those
// readers pass over. A place whose file is empty holds no photo, and the places after it still count.

#include "store/reportdocuments.h"

#include <QList>
#include <QString>
#include <utility>

namespace tavistra {

struct NarrativePhoto {
    QString file;    // as stored: the bitmap's name in the report's Images folder
    QString caption; // null when the narrative has no caption for it
    bool operator==(const NarrativePhoto&) const = default;
};

inline constexpr int kMaxNarrativePhotos = 9;

// The attribute names of a place, 1 to 9: "photo" and "caption", then "photo2" and "caption2", ….
QString narrativePhotoAttribute(int place);
QString narrativeCaptionAttribute(int place);

// The narrative's photos in order, read in one pass over its attributes; places without a file are
// left out.
QList<NarrativePhoto> narrativePhotos(const Narrative& narrative);

// The attribute values that store these photos (the first nine) in the narrative, in order: the first in
// `photo` and `caption`, written even when there is none (then both empty, as a removed photo leaves
// them), the rest in `photo2`… in turn; every later place the narrative still carries is emptied.
QList<std::pair<QString, QString>> narrativePhotoValues(const Narrative& narrative,
                                                        const QList<NarrativePhoto>& photos);

} // namespace tavistra

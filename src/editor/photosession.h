#pragma once

// What the photo dialog does with the narrative selected in the section editor: it shows the stored
// photo and caption, imports a new picture, removes the photo, stores a marked-up copy, and writes the
// photo's file name and caption into the narrative on Save. A finding may carry more photos after the
// first (store/narrativephotos); those are added, removed, moved and captioned here too, each change
// written into the narrative at once.

#include "editor/markup.h"
#include "store/narrativephotos.h"

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace tavistra {

class Prompter;
class SectionEditor;

class PhotoSession {
public:
    PhotoSession(SectionEditor& editor, Prompter& prompter);

    // Starts a use of the dialog on the selected narrative of a report in that folder: its photo's
    // file name and caption, and, with `showPicture`, the picture. A stored photo that is missing or
    // unreadable is reported and shows no picture, but keeps its name: the file may come back.
    void begin(const QString& reportFolder, bool showPicture = true);

    const QString& fileName() const { return m_fileName; }
    const QString& caption() const { return m_caption; }
    const QImage& picture() const { return m_picture; }
    // The report's Images folder, where the photos' files are.
    QString imagesFolder() const;
    // The stored bitmap's path; empty without a photo.
    QString picturePath() const;

    // Imports a picture file as the photo. False, with the photo as it was, when the file cannot be
    // read. Throws Error when the Images folder cannot be made or the bitmap written.
    bool add(const QString& source);
    // Empties the photo and its caption, in the narrative at once; the file stays in the folder.
    void remove();
    // What the mark-up window draws on: the untouched photo (its display copy where there is one) and
    // the marks the photo carries (none for a photo without marks).
    struct MarkUpSource {
        QImage picture;
        QList<MarkShape> shapes;
    };
    MarkUpSource markUpSource() const;
    // The photo is a marked copy of another.
    bool hasMarkUp() const { return m_markUp.has_value(); }
    // Makes the photo the untouched one with these marks drawn, bitmap and display copy alike, under a free
    // name after it (or in place of the marked copy it is already), with the marks beside it, and shows
    // it; the untouched photo stays as it is. No marks: as removeMarkUp. Throws Error when a file cannot
    // be written.
    void storeMarkUp(const QList<MarkShape>& shapes);
    // "Remove mark-up": the photo becomes the untouched one again; the marked copy stays in the folder.
    void removeMarkUp();
    // The same for a photo of the list by its place (0 is the first): its marks are drawn as above and
    // the narrative names the marked copy (or the untouched photo, without marks) at once.
    MarkUpSource markUpSourceOf(int index) const;
    void storeMarkUpOf(int index, const QList<MarkShape>& shapes);
    // Writes the photo's file name and the caption (blanks trimmed) into the narrative.
    void save(const QString& caption);

    // The narrative's photos in order, as begin() found them and the changes below left them; file
    // names bare, as the Images folder holds them.
    const QList<NarrativePhoto>& photos() const { return m_photos; }
    bool canAddAnother() const { return m_photos.size() < kMaxNarrativePhotos; }
    // Imports a picture file as the narrative's next photo with that caption (blanks trimmed). False,
    // with nothing written, when the file cannot be read or the narrative holds nine photos already.
    // Throws Error as add() does.
    bool addAnother(const QString& source, const QString& caption);
    // Puts a photo already stored in the Images folder (a photo of the tray) after the narrative's photos.
    // False, with nothing written, when the narrative holds nine photos already.
    bool attachStored(const NarrativePhoto& photo);
    // Takes a photo off the narrative (the file stays in the folder); the ones after it move up.
    void removePhoto(int index);
    // Moves a photo one place earlier (-1) or later (+1); nothing happens past either end.
    void movePhoto(int index, int step);
    // Writes a photo's caption, blanks trimmed.
    void setPhotoCaption(int index, const QString& caption);

private:
    // Shows the photo m_fileName names and reads the marks stored beside it.
    void showStored();
    void readMarks();
    MarkUpSource sourceFor(const QString& file, const std::optional<MarkUpRecord>& marks) const;
    QString writeMarked(const QString& current, const std::optional<MarkUpRecord>& marks,
                        const QList<MarkShape>& shapes) const;
    // Reads m_photos from the selected narrative.
    void readPhotos();
    // Writes m_photos into the narrative as one change, and shows the first as the photo.
    void writePhotos(const QString& text);

    SectionEditor& m_editor;
    Prompter& m_prompter;
    QString m_reportFolder;
    QString m_fileName;
    QString m_caption;
    QImage m_picture;
    QList<NarrativePhoto> m_photos;
    std::optional<MarkUpRecord> m_markUp; // the marks of the photo, when it is a marked copy
};

} // namespace tavistra

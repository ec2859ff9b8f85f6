#pragma once

// What the photo dialog does with the narrative selected in the section editor: it shows the stored
// photo and caption, imports a new picture, removes the photo, stores a marked-up copy, and writes the
// photo's file name and caption into the narrative on Save. A finding may carry more photos after the
// first (store/narrativephotos); those are added, removed, moved and captioned here too, each change
// written into the narrative at once.

#include "store/narrativephotos.h"

#include <QImage>
#include <QList>
#include <QString>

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
    // The stored bitmap's path; empty without a photo.
    QString picturePath() const;

    // Imports a picture file as the photo. False, with the photo as it was, when the file cannot be
    // read. Throws Error when the Images folder cannot be made or the bitmap written.
    bool add(const QString& source);
    // Empties the photo and its caption, in the narrative at once; the file stays in the folder.
    void remove();
    // Stores a marked-up copy of the photo under a free name after it and shows it; the imported photo
    // stays as it is. Throws Error when the bitmap cannot be written.
    void storeMarkUp(const QImage& marked);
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
    QString imagesFolder() const;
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
};

} // namespace tavistra

/*
 * Keeps the selected narrative's photos in two forms: the first photo as a name, caption, picture
 * and marks, and the whole list as m_photos. begin() fills both and comes first, since the paths
 * are built from the report folder it sets. Adding a photo, or marking up the first one through
 * storeMarkUp() and removeMarkUp(), changes the first form alone until save() writes it; remove()
 * and the changes to the list write the narrative at once. After a write the other form is brought
 * into line, by readPhotos() or within writePhotos().
 */
#include "editor/photosession.h"

#include "editor/photoimport.h"
#include "editor/sectioneditor.h"
#include "store/newreport.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/picture.h"
#include "support/savefile.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

PhotoSession::PhotoSession(SectionEditor& editor, Prompter& prompter)
    : m_editor(editor), m_prompter(prompter) {}

QString PhotoSession::imagesFolder() const {
    return QDir(m_reportFolder).filePath(QStringLiteral("Images"));
}

QString PhotoSession::picturePath() const {
    return m_fileName.isEmpty() ? QString() : QDir(imagesFolder()).filePath(m_fileName);
}

void PhotoSession::begin(const QString& reportFolder, bool showPicture) {
    m_reportFolder = reportFolder;
    m_fileName.clear();
    m_caption.clear();
    // With showPicture false nothing below sets the picture, so the one from the last use has to
    // go here.
    m_picture = QImage();
    const XmlElement narrative = m_editor.selectedNarrative();
    // A name from the document never leads out of the Images folder.
    m_fileName = bareFileName(narrative.attribute(QStringLiteral("photo")));
    if (!m_fileName.isEmpty() && showPicture)
        m_picture = readStoredPicture(m_prompter, imagesFolder(), m_fileName);
    // Needs m_fileName, and runs without showPicture too, so that hasMarkUp() answers either way.
    readMarks();
    m_caption = narrative.attribute(QStringLiteral("caption"));
    readPhotos();
}

void PhotoSession::readPhotos() {
    m_photos = narrativePhotos(Narrative{m_editor.selectedNarrative()});
    // Made bare as m_fileName is in begin(), because writePhotos() compares the two: a name with a
    // folder in it would count as another photo.
    for (NarrativePhoto& photo : m_photos)
        photo.file = bareFileName(photo.file);
}

bool PhotoSession::add(const QString& source) {
    const QString folder = ensureImagesFolder(m_reportFolder);
    const QString name = importPhoto(m_prompter, source, folder);
    if (name.isEmpty())
        return false;
    m_fileName = name;
    showStored();
    return true;
}

void PhotoSession::remove() {
    m_fileName.clear();
    m_caption.clear();
    m_picture = QImage();
    m_markUp.reset();
    // Only the first place is emptied: the photos after it stay.
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("photo"), QString()}, {QStringLiteral("caption"), QString()}},
        QStringLiteral("Remove Photo"));
    readPhotos();
}

// Unlike begin(), this tells the person nothing when the file cannot be read; the picture is then
// null.
void PhotoSession::showStored() {
    m_picture = m_fileName.isEmpty() ? QImage() : QImage(picturePath());
    readMarks();
}

void PhotoSession::readMarks() {
    m_markUp = m_fileName.isEmpty() ? std::nullopt : storedMarkUp(imagesFolder(), m_fileName);
}

PhotoSession::MarkUpSource PhotoSession::markUpSource() const {
    return sourceFor(m_fileName, m_markUp);
}

// The untouched photo under `file` (its display copy where there is one) and the marks `file` carries.
PhotoSession::MarkUpSource PhotoSession::sourceFor(const QString& file,
                                                   const std::optional<MarkUpRecord>& marks) const {
    // For roof-1.bmp drawn on roof.bmp this gives the picture of roof.bmp and the shapes apart
    // from it, so that old marks can be changed instead of lying under the new ones.
    const QString untouched = marks ? marks->original : file;
    if (untouched.isEmpty())
        return {};
    const QString display = displayCopyPath(imagesFolder(), untouched);
    return {QImage(display.isEmpty() ? QDir(imagesFolder()).filePath(untouched) : display),
            marks ? marks->shapes : QList<MarkShape>()};
}

// Draws the marks on the untouched photo under `current` (itself, or the one its marks name), bitmap and
// display copy alike, as `current` when it is already a marked copy or else under a free name after
// the untouched photo, with the marks beside it. Returns the marked copy's name; without marks, the
// untouched photo's.
QString PhotoSession::writeMarked(const QString& current, const std::optional<MarkUpRecord>& marks,
                                  const QList<MarkShape>& shapes) const {
    const QString untouched = marks ? marks->original : current;
    // No file is written or deleted here; only the name goes back to the untouched photo.
    if (shapes.isEmpty())
        return untouched;
    const QString folder = ensureImagesFolder(m_reportFolder);
    const QDir dir(folder);
    // Marking roof.bmp for the first time gives roof-1.bmp, or roof-2.bmp when that is taken.
    // Marking roof-1.bmp again writes over roof-1.bmp, and roof.bmp stays as it was.
    const QString name = marks ? current : freeBitmapName(folder, QFileInfo(untouched).completeBaseName());
    const QImage bitmap = withMarks(QImage(dir.filePath(untouched)), shapes);
    // Thrown before the first file is written, so that a marked copy already there keeps its
    // picture and marks.
    if (bitmap.isNull())
        throw Error(QStringLiteral("Error while trying to open ") +
                    QDir::toNativeSeparators(dir.filePath(untouched)) + u'.');
    const QString display = displayCopyPath(folder, untouched);
    if (display.isEmpty())
        writeBitmap(bitmap, dir.filePath(name)); // a photo imported before display copies were kept
    else
        writePhotoFiles(bitmap, dir.filePath(name), encodeDisplayJpeg(withMarks(QImage(display), shapes)),
                        dir.filePath(displayCopyName(name)));
    // Written after the pictures, so that a failure there leaves the stored marks alone. The
    // record names the untouched photo, not the marked copy, so that a second marking starts from
    // the clean picture again.
    writeFileAtomically(dir.filePath(markUpFileName(name)), markUpJson({untouched, shapes}));
    return name;
}

void PhotoSession::storeMarkUp(const QList<MarkShape>& shapes) {
    // When writeMarked() throws, the assignment does not happen and the photo keeps its name.
    m_fileName = writeMarked(m_fileName, m_markUp, shapes);
    showStored();
}

PhotoSession::MarkUpSource PhotoSession::markUpSourceOf(int index) const {
    if (index < 0 || index >= m_photos.size())
        return {};
    const QString& file = m_photos[index].file;
    // The marks are read from the folder, as m_markUp holds those of the first photo only.
    return sourceFor(file, storedMarkUp(imagesFolder(), file));
}

void PhotoSession::storeMarkUpOf(int index, const QList<MarkShape>& shapes) {
    if (index < 0 || index >= m_photos.size())
        return;
    const QString file = m_photos[index].file;
    m_photos[index].file = writeMarked(file, storedMarkUp(imagesFolder(), file), shapes);
    writePhotos(QStringLiteral("Mark Up"));
}

void PhotoSession::removeMarkUp() {
    if (!m_markUp)
        return;
    // The name is taken before showStored(), which replaces m_markUp with what is stored beside
    // the untouched photo.
    m_fileName = m_markUp->original;
    showStored();
}

void PhotoSession::save(const QString& caption) {
    m_caption = caption.trimmed();
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("photo"), m_fileName}, {QStringLiteral("caption"), m_caption}},
        QStringLiteral("Photo"));
    readPhotos();
}

bool PhotoSession::addAnother(const QString& source, const QString& caption) {
    // Asked before the import, so that a full narrative leaves no new files in the Images folder.
    if (!canAddAnother())
        return false;
    const QString name = importPhoto(m_prompter, source, ensureImagesFolder(m_reportFolder));
    if (name.isEmpty())
        return false;
    m_photos.append({name, caption.trimmed()});
    writePhotos(QStringLiteral("Add Photo"));
    return true;
}

bool PhotoSession::attachStored(const NarrativePhoto& photo) {
    if (!canAddAnother())
        return false;
    // Only the name is taken over: nothing is copied, and the file is not looked for here.
    m_photos.append({bareFileName(photo.file), photo.caption.trimmed()});
    writePhotos(QStringLiteral("Place Photo"));
    return true;
}

void PhotoSession::removePhoto(int index) {
    if (index < 0 || index >= m_photos.size())
        return;
    m_photos.removeAt(index);
    writePhotos(QStringLiteral("Remove Photo"));
}

void PhotoSession::movePhoto(int index, int step) {
    const int to = index + step;
    // In a list of three, index 0 with step 1 swaps the first two, and the second photo becomes
    // the one shown; step -1 gives place -1 and changes nothing.
    if (index < 0 || index >= m_photos.size() || to < 0 || to >= m_photos.size())
        return;
    m_photos.move(index, to);
    writePhotos(QStringLiteral("Move Photo"));
}

void PhotoSession::setPhotoCaption(int index, const QString& caption) {
    // Compared after trimming, so that added blanks alone write no change into the narrative.
    if (index < 0 || index >= m_photos.size() || m_photos[index].caption == caption.trimmed())
        return;
    m_photos[index].caption = caption.trimmed();
    writePhotos(QStringLiteral("Photo Caption"));
}

void PhotoSession::writePhotos(const QString& text) {
    m_editor.setNarrativeAttributes(narrativePhotoValues(Narrative{m_editor.selectedNarrative()}, m_photos),
                                    text);
    // An empty list gives a default photo here, so that taking off the last one leaves no name,
    // picture or marks.
    const NarrativePhoto first = m_photos.value(0);
    // The list decides: a name set by add() but not yet saved gives way to the list's first photo.
    if (first.file != m_fileName) {
        m_fileName = first.file;
        showStored();
    }
    m_caption = first.caption;
}

} // namespace tavistra

#include "editor/photosession.h"

#include "editor/photoimport.h"
#include "editor/sectioneditor.h"
#include "store/newreport.h"
#include "support/fileops.h"
#include "support/picture.h"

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
    m_picture = QImage();
    const XmlElement narrative = m_editor.selectedNarrative();
    // A name from the document never leads out of the Images folder.
    m_fileName = bareFileName(narrative.attribute(QStringLiteral("photo")));
    if (!m_fileName.isEmpty() && showPicture)
        m_picture = readStoredPicture(m_prompter, imagesFolder(), m_fileName);
    m_caption = narrative.attribute(QStringLiteral("caption"));
    readPhotos();
}

void PhotoSession::readPhotos() {
    m_photos = narrativePhotos(Narrative{m_editor.selectedNarrative()});
    for (NarrativePhoto& photo : m_photos)
        photo.file = bareFileName(photo.file);
}

bool PhotoSession::add(const QString& source) {
    const QString folder = ensureImagesFolder(m_reportFolder);
    const QString name = importPhoto(m_prompter, source, folder);
    if (name.isEmpty())
        return false;
    m_fileName = name;
    m_picture = QImage(QDir(folder).filePath(name));
    return true;
}

void PhotoSession::remove() {
    m_fileName.clear();
    m_caption.clear();
    m_picture = QImage();
    // Only the first place is emptied: the photos after it stay.
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("photo"), QString()}, {QStringLiteral("caption"), QString()}},
        QStringLiteral("Remove Photo"));
    readPhotos();
}

void PhotoSession::storeMarkUp(const QImage& marked) {
    const QString folder = ensureImagesFolder(m_reportFolder);
    const QString name = freeBitmapName(folder, QFileInfo(m_fileName).completeBaseName());
    writeBitmap(marked, QDir(folder).filePath(name));
    m_fileName = name;
    m_picture = QImage(QDir(folder).filePath(name));
}

void PhotoSession::save(const QString& caption) {
    m_caption = caption.trimmed();
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("photo"), m_fileName}, {QStringLiteral("caption"), m_caption}},
        QStringLiteral("Photo"));
    readPhotos();
}

bool PhotoSession::addAnother(const QString& source, const QString& caption) {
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
    if (index < 0 || index >= m_photos.size() || to < 0 || to >= m_photos.size())
        return;
    m_photos.move(index, to);
    writePhotos(QStringLiteral("Move Photo"));
}

void PhotoSession::setPhotoCaption(int index, const QString& caption) {
    if (index < 0 || index >= m_photos.size() || m_photos[index].caption == caption.trimmed())
        return;
    m_photos[index].caption = caption.trimmed();
    writePhotos(QStringLiteral("Photo Caption"));
}

void PhotoSession::writePhotos(const QString& text) {
    m_editor.setNarrativeAttributes(narrativePhotoValues(Narrative{m_editor.selectedNarrative()}, m_photos),
                                    text);
    const NarrativePhoto first = m_photos.value(0);
    if (first.file != m_fileName) {
        m_fileName = first.file;
        m_picture = m_fileName.isEmpty() ? QImage() : QImage(picturePath());
    }
    m_caption = first.caption;
}

} // namespace tavistra

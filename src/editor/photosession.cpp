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
    m_editor.setNarrativeAttributes(
        {{QStringLiteral("photo"), QString()}, {QStringLiteral("caption"), QString()}},
        QStringLiteral("Remove Photo"));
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
}

} // namespace tavistra

/*
 * Keeps a report's imported photos as a list backed by tray.xml, and collects the photos that
 * narratives already name. The constructor reads the file. Each change is made on a copy of the
 * list, written out whole and only then taken over, so a write that throws leaves the list in
 * memory as it was. Placing a photo does not alter the tray: a caller passes the result of
 * placedPhotos to unplaced to see what is still waiting.
 */
#include "store/phototray.h"

#include "store/narrativephotos.h"
#include "store/xmldocument.h"
#include "support/error.h"
#include "support/fileops.h"

#include <QDir>
#include <QFileInfo>

namespace tavistra {

namespace {

const QString kTrayTag = QStringLiteral("PhotoTray");
const QString kPhotoTag = QStringLiteral("Photo");

QList<TrayPhoto> readTray(const QString& path) {
    QList<TrayPhoto> photos;
    if (!QFileInfo::exists(path))
        return photos;
    XmlDocument document;
    // The loader's error is raised again with the tray's path in front of its message.
    try {
        document.load(path);
    } catch (const Error& error) {
        throw Error(QStringLiteral("The photo tray %1 cannot be read: %2")
                        .arg(QDir::toNativeSeparators(path), error.message()));
    }
    const XmlElement root = document.documentElement();
    // Raised as an error, not treated as an empty tray, because the next change would write a new
    // list over the file.
    if (!root || root.name() != kTrayTag)
        throw Error(QStringLiteral("The photo tray %1 is damaged: it holds no list of photos.")
                        .arg(QDir::toNativeSeparators(path)));
    for (XmlElement photo = root.firstChild(); photo; photo = photo.nextSibling()) {
        // A name from the file never leads out of the Images folder.
        const QString file = bareFileName(photo.attribute(QStringLiteral("file")));
        // Other elements and entries without a file name are skipped, so the next write leaves
        // them out.
        if (photo.name() == kPhotoTag && !file.isEmpty())
            photos.append({file, photo.attribute(QStringLiteral("caption"))});
    }
    return photos;
}

} // namespace

// The second initialiser reads m_reportFolder, not the parameter, which has been moved from by
// then. This relies on m_reportFolder being declared before m_photos.
PhotoTray::PhotoTray(QString reportFolder)
    : m_reportFolder(std::move(reportFolder)), m_photos(readTray(filePath(m_reportFolder))) {}

QString PhotoTray::filePath(const QString& reportFolder) {
    return QDir(reportFolder).filePath(QStringLiteral("tray.xml"));
}

// Names are compared exactly. Both sides have been through bareFileName, so a folder part cannot
// cause a mismatch.
QList<TrayPhoto> PhotoTray::unplaced(const QSet<QString>& placed) const {
    QList<TrayPhoto> waiting;
    for (const TrayPhoto& photo : m_photos)
        if (!placed.contains(photo.file))
            waiting.append(photo);
    return waiting;
}

void PhotoTray::add(const QStringList& files) {
    QList<TrayPhoto> photos = m_photos;
    // Repeats are not filtered: a name added twice gives two entries, and remove later takes out
    // both.
    for (const QString& file : files)
        photos.append({bareFileName(file), QString()});
    write(photos);
    m_photos = photos;
}

void PhotoTray::remove(const QString& file) {
    QList<TrayPhoto> photos = m_photos;
    photos.removeIf([&](const TrayPhoto& photo) { return photo.file == file; });
    // An unchanged size means no entry had the name, so the file is not rewritten.
    if (photos.size() == m_photos.size())
        return;
    write(photos);
    m_photos = photos;
}

void PhotoTray::setCaption(const QString& file, const QString& caption) {
    QList<TrayPhoto> photos = m_photos;
    for (TrayPhoto& photo : photos)
        if (photo.file == file)
            photo.caption = caption.trimmed();
    // Compares files and captions, so an unknown name or the same caption again writes nothing.
    if (photos == m_photos)
        return;
    write(photos);
    m_photos = photos;
}

// The first entry with the name decides; an unknown name gives a null string.
QString PhotoTray::caption(const QString& file) const {
    for (const TrayPhoto& photo : m_photos)
        if (photo.file == file)
            return photo.caption;
    return {};
}

// Takes the new list as an argument because m_photos still holds the old one at this point.
void PhotoTray::write(const QList<TrayPhoto>& photos) const {
    XmlDocument document;
    const XmlElement root = document.createDocumentElement(kTrayTag);
    for (const TrayPhoto& photo : photos) {
        const XmlElement element = root.addChild(kPhotoTag);
        element.setAttribute(QStringLiteral("file"), photo.file);
        element.setAttribute(QStringLiteral("caption"), photo.caption);
    }
    document.save(filePath(m_reportFolder));
}

QSet<QString> placedPhotos(const ReportDocuments& documents) {
    QSet<QString> placed;
    SectionVisitor visitor;
    // Captures `placed` by reference, which holds because the walks below finish before the
    // function returns.
    visitor.narrative = [&](const XmlElement&, const XmlElement&, const Narrative& narrative) {
        for (const NarrativePhoto& photo : narrativePhotos(narrative))
            placed.insert(bareFileName(photo.file));
    };
    // Sections are numbered from 1, so the last one equals the count.
    for (int section = 1; section <= ReportDocuments::kSectionCount; ++section)
        walkSection(documents.section(section), visitor);
    return placed;
}

} // namespace tavistra

#pragma once

// The report output folder and the files copied into it.

#include "support/fileops.h"

#include <QString>
#include <QStringList>

namespace tavistra {

// One form of each folder name on a case-sensitive file system; every reference in the pages and in
// report.rtf uses exactly these.
inline const QString kOutputFolderName = QStringLiteral("Report");
inline const QString kOutputImagesName = QStringLiteral("images");
inline const QString kOutputDocumentsName = QStringLiteral("Documents");
// The report folder's own pictures: the house photo, observation photos and sketches.
inline const QString kReportImagesName = QStringLiteral("Images");

// The report output folder of one report folder.
class OutputFolder {
public:
    explicit OutputFolder(const QString& reportFolder);

    QString reportFolder() const { return m_reportFolder; }
    QString path() const { return m_path; }
    QString imagesPath() const { return m_imagesPath; }
    // The report folder's own Images/, which the pictures are copied from.
    QString reportImagesPath() const { return m_reportImagesPath; }
    QString documentsPath() const;
    // A file of the folder by its name ("index-3.html").
    QString filePath(const QString& name) const;

    // Creates images/ (with its parents) and copies every file of the image set into it that is not
    // there yet. Throws Error: "Images directory could not be found." when the image set folder is
    // missing, "Could not create directory: " + folder.
    void prepareImages(const QString& imageSetFolder) const;
    // The first half of prepareImages: creates images/ and returns the paths of the image set's files,
    // with the same errors.
    QStringList imageSetFiles(const QString& imageSetFolder) const;
    // The second half, for one of those files: copies it into images/ unless a file of its name is there.
    void copyImageSetFile(const QString& sourcePath) const;

    // Copies a picture of the report folder's Images/ into images/ under its bare name. An existing
    // copy is replaced only with `replace`. A picture that cannot be copied is passed over.
    // Returns the bare name that the pages refer to.
    QString copyPicture(const QString& storedName, bool replace) const;
    // The bare name of the display copy the report folder's Images/ holds for a stored photo's bitmap;
    // empty when it holds none (a photo imported before display copies were kept shows its bitmap).
    QString displayCopyOf(const QString& storedName) const;
    // Copies a picture by its bare name as copyPicture does without `replace`, and returns the bytes
    // images/ then holds under that name: the picture's when it was copied, else those of the file that
    // was there (empty without one). One read serves both the copy and a reader of the copy.
    QByteArray copyPictureAndRead(const QString& name) const;

    // Copies a document's file from the documents folder into Documents/ under its bare name; an
    // existing copy stays. Throws Error with the message the run stops with. Returns the bare name.
    QString copyDocument(const QString& documentsFolder, const QString& storedName) const;

private:
    QString m_reportFolder;
    // Joined once: hundreds of pages and pictures are named in these.
    QString m_reportImagesPath;
    QString m_imagesPath;
    QString m_path;
};

} // namespace tavistra

#pragma once

// The photo tray of a report: pictures imported for the report but not placed on a finding yet. The tray
// keeps the stored names (bitmaps of the report's Images folder, each with its display copy) and their
// captions in "tray.xml" in the report folder, beside the documents and never read by a report. A photo
// counts as placed while a narrative names it: placing one takes it out of the tray's list as shown,
// and taking it off the narrative again (or undoing the placing) brings it back.

#include "store/reportdocuments.h"

#include <QList>
#include <QSet>
#include <QString>

namespace tavistra {

struct TrayPhoto {
    QString file; // the bitmap's bare name in Images/
    QString caption;
    bool operator==(const TrayPhoto&) const = default;
};

class PhotoTray {
public:
    // The tray of the report in that folder, read from its tray.xml; empty when there is none. Throws
    // Error naming the file when it cannot be read or is damaged: nothing is written over it then.
    explicit PhotoTray(QString reportFolder);

    static QString filePath(const QString& reportFolder);

    // Every photo of the tray, placed or not, in the order they came.
    const QList<TrayPhoto>& photos() const { return m_photos; }
    // The photos not among these placed ones (see placedPhotos).
    QList<TrayPhoto> unplaced(const QSet<QString>& placed) const;

    // Each change is written at once. Throws Error when tray.xml cannot be written; the tray is then as
    // it was.
    void add(const QStringList& files);
    void remove(const QString& file);
    void setCaption(const QString& file, const QString& caption);
    QString caption(const QString& file) const;

private:
    void write(const QList<TrayPhoto>& photos) const;

    QString m_reportFolder;
    QList<TrayPhoto> m_photos;
};

// The bare names of every photo the narratives of these documents name, in any place.
QSet<QString> placedPhotos(const ReportDocuments& documents);

} // namespace tavistra

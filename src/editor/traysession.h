#pragma once

// What the photo tray beside the section editor does with the open report: it lists the photos imported
// into the tray and not placed yet, imports more, places one on the narrative selected in the section
// editor (after the photos it has, with the tray's caption, as one undoable change), takes one out of
// the tray, and keeps their captions.

#include "editor/trayimport.h"
#include "store/phototray.h"

#include <QString>
#include <optional>

namespace tavistra {

class Prompter;
class ReportDocuments;
class SectionEditor;

class TraySession {
public:
    TraySession(SectionEditor& editor, const ReportDocuments& documents, Prompter& prompter);

    // Starts on the report in that folder (empty: no report, an empty tray). A tray file that cannot be
    // read is reported and shows an empty tray that is never written over.
    void open(const QString& reportFolder);
    bool isOpen() const { return m_tray.has_value(); }
    const QString& reportFolder() const { return m_reportFolder; }
    QString imagesFolder() const;

    // The photos waiting in the tray, in the order they came.
    QList<TrayPhoto> waiting() const;

    // Imports the pictures into the tray; the refused ones are named to the person at the end. Errors
    // writing the photos or the tray are reported; what was stored before stays.
    TrayImportResult import(const QStringList& sources, const TrayImportProgress& progress);
    // Puts the tray photo on the selected narrative; false, with the person told why, when there is no
    // narrative that takes photos selected or it holds nine already.
    bool place(const QString& file);
    // Takes the photo out of the tray; its files stay in the Images folder (a narrative may name them
    // again through Undo).
    void remove(const QString& file);
    void setCaption(const QString& file, const QString& caption);
    QString caption(const QString& file) const;

private:
    SectionEditor& m_editor;
    const ReportDocuments& m_documents;
    Prompter& m_prompter;
    QString m_reportFolder;
    std::optional<PhotoTray> m_tray;
};

} // namespace tavistra

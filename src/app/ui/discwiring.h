#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace tavistra {

class Pacer;
class TForm1;
class TfrmProgress;

// The finished report on its way to the client, attached to the main window: "Prepare Report Files"
// (staging with the copy progress window, then the burning method of the preferences), "CD/DVD
// Burner", "Save Report As ZIP..." and "Copy Report To Folder...". A first start's burner choice
// becomes the built-in burning.
class DiscWiring : public QObject {
    Q_OBJECT
public:
    // The copy pauses through `pacer`; without one it waits on the event loop. The form owns the object.
    DiscWiring(TForm1& form, TfrmProgress& progress, Pacer* pacer = nullptr);
    ~DiscWiring() override;

    void prepareReportFiles();
    void cdDvdBurner();
    void saveReportAsZip();
    void copyReportToFolder();

    // Where the report is staged; the documents folder's Tavistra/Temp unless set.
    void setStagingFolder(const QString& folder) { m_staging = folder; }
    QString stagingFolder() const { return m_staging; }

private:
    // Copies the report output into the staging folder with the disc files. False when there is no
    // finished report, the copy was cancelled or failed (the person has been told).
    bool stage(const QString& caption);
    void writeWithXorriso(const QString& caption);
    void applyFirstStartChoice();

    std::unique_ptr<Pacer> m_ownPacer;
    TForm1& m_form;
    TfrmProgress& m_progress;
    Pacer& m_pacer;
    QString m_staging;
    QString m_lastFolder; // where the ZIP or folder dialog was left
};

} // namespace tavistra

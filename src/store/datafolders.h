#pragma once

// The program's per-user data folders and the program folder they are first filled from.

#include <QString>
#include <QStringList>

namespace tavistra {

// The program folder for an executable folder: the executable's own folder when it holds Templates/
// (the build tree and a self-contained install), otherwise <executable folder>/../share/tavistra.
QString programFolderFor(const QString& executableFolder);

// The disc staging folder: Tavistra/Temp in the user's documents folder. Emptied at every exit.
QString discStagingFolder();

// The journal of a restore into the application folder: ".Tavistra.journal" beside it.
QString restoreJournalFile(const QString& applicationFolder);

// The five data folders below the application-data folder (Orlenwick/Tavistra/Data, Documents,
// Reports, Templates, Images) and the program folder. Paths carry no trailing separator.
class DataFolders {
public:
    DataFolders(const QString& appDataFolder, const QString& programFolder);
    // Below the user's data folder ($XDG_DATA_HOME), with the program folder of the running executable.
    // A restore that was cut short is finished first (see finishInterruptedRestore), so that the program
    // and every command find the data whole.
    static DataFolders standard();

    // The folder that holds the five data folders (…/Orlenwick/Tavistra).
    QString application() const;
    // Finishes or undoes a restore into the application folder that a kill or a power cut stopped
    // (SwapJournal::resume). Never throws: what fails is written to the standard error.
    void finishInterruptedRestore() const;

    QString program() const { return m_program; }
    QString data() const { return m_data; }
    QString documents() const { return m_documents; }
    QString reports() const { return m_reports; }
    QString templates() const { return m_templates; }
    QString images() const { return m_images; }
    // data, documents, reports, templates, images: the order in which they are created.
    QStringList all() const;

    QString reportsFile() const;  // data/reports.dat
    QString configFile() const;   // data/config.dat
    QString contactsFile() const; // data/contacts.dat
    // reports/<report number>
    QString reportFolder(const QString& reportNo) const;

    // Start-up: creates the missing folders (with their parents), then fills the templates folder with
    // the program folder's Templates/*.xml and the images folder with every file of its Images/.
    // Files already there are never replaced, so the user's own edits survive. Throws Error:
    // "Could not create directory: " + folder, or "Master template directory could not be found."
    // when the program folder lacks Templates/ or Images/ (after filling from the part that is there).
    void prepare() const;
    void create() const;
    void fillFromProgramFolder() const;

private:
    QString m_program;
    QString m_data;
    QString m_documents;
    QString m_reports;
    QString m_templates;
    QString m_images;
};

} // namespace tavistra

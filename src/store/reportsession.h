#pragma once

// The open report: which one it is, its eleven documents, and every command of its life (new, open,
// reopen, recover, save, close, delete, the master templates). Speaks to the person through the
// Prompter and reaches the trash through the Desktop; windows follow it through its signals.

#include "store/inspections.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavistra {

class DataFolders;
class Desktop;
class Prompter;
class ReportDocuments;
class TAppValues;
class TzvConfig;
class XmlDocument;

class ReportSession : public QObject {
    Q_OBJECT
public:
    // The setup dialog: gets the proposed report number, returns the filled record on OK.
    using SetupDialog = std::function<std::optional<TInspections::TItem>(const QString& proposedReportNo)>;

    // `values` are the main window's persisted values (the recent reports LastOpen1 .. LastOpen4).
    ReportSession(ReportDocuments& documents, TInspections& index, TzvConfig& config,
                  const DataFolders& folders, TAppValues& values, Prompter& prompter, Desktop& desktop,
                  QObject* parent = nullptr);

    // ---- state ----
    // Empty when nothing is open; "Master Templates" while the master templates are open.
    QString reportNo() const { return m_reportNo; }
    // The open report's folder (the templates folder for the master templates); empty when none.
    QString reportFolder() const { return m_reportFolder; }
    // A report or the master templates is open: Save and Close are enabled.
    bool isOpen() const { return !m_reportNo.isEmpty(); }
    // An ordinary report is open: the commands that need an open report are enabled.
    bool isReportOpen() const { return isOpen() && !isMasterTemplatesOpen(); }
    bool isMasterTemplatesOpen() const;
    // The open report has a finished report ("Prepare Report Files", "View Finished Report").
    bool finishedReportAvailable() const { return m_finishedReport; }
    ReportDocuments& documents() { return m_documents; }

    // The running report counter. Starts from the preference LastReportNo.
    qint32 lastReportNo() const { return m_lastReportNo; }
    // Takes the counter from the preference LastReportNo again (after the preferences were loaded).
    void readLastReportNo();

    // Where booking takes the counter of a new number when the folder shares its numbers with others
    // (a team): called under the data lock, once per number tried; it throws when no number can be had.
    // Unset, or when it gives nothing: the folder's own counter.
    using NumberSource = std::function<std::optional<qint64>()>;
    void setNumberSource(NumberSource source) { m_numberSource = std::move(source); }

    // What a shared report's life adds (a team): `opening` before a report's files are read (it may bring
    // newer files into the folder, or throw Error to refuse the opening), `saved` after its files were
    // written, `closed` once it is closed, `booked` once a new report's files are written. Master
    // templates call none.
    struct ReportHooks {
        std::function<void(const QString& reportNo)> opening;
        std::function<void(const QString& reportNo)> saved;
        std::function<void(const QString& reportNo)> closed;
        std::function<void(const QString& reportNo)> booked;
    };
    void setReportHooks(ReportHooks hooks) { m_hooks = std::move(hooks); }

    // ---- new report and master templates ----
    // The preference ReportPrefix followed by the counter plus one.
    QString proposedReportNumber() const;
    // New report, first half: closes the open report with the save question (asked even with AutoSave
    // on) and returns the proposed number for the setup dialog. A failed save throws and nothing closes.
    QString beginNewReport();
    // New report, second half, when the setup dialog ended with OK (a report still open is closed first
    // with its question): appends the record under the proposed number (its own ReportNo is replaced),
    // makes the report folder, saves reports.dat, loads the master templates, writes the eleven files
    // with general.xml filled and the house photo, raises the counter and saves config.dat. Holds the
    // data lock throughout; the index and the counter are read again first, and the number is raised
    // past any number already booked or with a folder.
    void bookNewReport(const TInspections::TItem& record);
    // Both halves around the dialog; false when the dialog was cancelled (the counter stays).
    bool newReport(const SetupDialog& setup);
    // Closes the open report with the save question and opens the master templates for editing.
    void openMasterTemplates();

    // ---- open, reopen, recent reports ----
    // Opens the report of the index record at `position` (the selected row's; -1 for no selection).
    // The report open before is closed first with the save question.
    void open(int position);
    // Opens the recent report of a slot (0 .. 3) of the File menu's Reopen list.
    void reopen(int slot);
    // LastOpen1 .. LastOpen4, most recent first; "Empty" for an unused slot.
    QStringList recentReports() const;

    // ---- save, close, delete ----
    // The Save command: writes the eleven files without asking and says "Report saved successfully.".
    void save();
    // Close Report: the save step, always with the question; then nothing is open.
    void close();
    // Moves the report folder of the record at `position` to the trash and removes every record with
    // its number (-1 for no selection).
    void deleteReport(int position);

    // The save step: with a report open, asks whether to save unless `AutoSave` is on, writes the eleven
    // files on Yes or with AutoSave, and then removes the temporary copies. A failed write throws Error
    // naming the file; files already written are whole and new, the others whole and old, and the
    // temporary copies stay. Returns whether the files were written.
    bool saveStep(bool autoSave);
    // The save step as the preference AutoSave says (program exit).
    bool exitSaveStep();
    // Stores the counter into the preference LastReportNo and config.dat, keeping the higher counter when
    // another process stored one meanwhile. Nothing is written when the counter did not change and
    // config.dat exists.
    void storeLastReportNo();

    // ---- for editors and generators ----
    // The temporary copy of one of the eleven documents in the report folder ("roofing.~xml").
    QString temporaryCopyPath(int document) const;
    // Secures an editing change: writes that document's temporary copy (atomically).
    void saveTemporaryCopy(int document);
    // A finished report was created: general document and index record marked completed, reports.dat
    // saved.
    void markReportCompleted();

    // Loads one report file, offering its temporary copy for recovery when there is one. Returns whether
    // the copy was loaded. The copy stays: the caller removes it once the whole report is open.
    static bool loadWithRecovery(XmlDocument& document, const QString& path, Prompter& prompter);

signals:
    // Before a save step: windows write the field being edited into its document.
    void aboutToSave();
    // Report number, mode or finished-report availability changed: enable the commands, set the status bar.
    void stateChanged();
    // A report was created or opened: show the general document and the documents list, go to "Client".
    void reportShown();
    // The master templates were opened: fill the documents list, go to "Roofing".
    void masterTemplatesShown();
    // Nothing is open any more: clear the report displays, go "Home".
    void reportClosed();
    // The report index changed and was saved: refill the report list.
    void indexChanged();

private:
    bool closeWithQuestion();
    void setOpen(const QString& reportNo, const QString& folder, bool finishedReport);
    void setClosed();
    void loadReport(const TInspections::TItem& record);
    void rememberRecent(const QString& reportNo);
    // Changes reports.dat as it is on disk now (another process may have booked) and the index with it.
    void changeIndex(const std::function<void(TInspections&)>& change);
    // The proposed number, the counter raised past any number the index or the reports folder holds;
    // with `takeShared`, taken from the number source when it gives one.
    QString unusedReportNumber(const TInspections& index, bool takeShared);
    void removeTemporaryCopies() const;

    ReportDocuments& m_documents;
    TInspections& m_index;
    TzvConfig& m_config;
    const DataFolders& m_folders;
    TAppValues& m_values;
    Prompter& m_prompter;
    Desktop& m_desktop;

    QString m_reportNo;
    QString m_reportFolder;
    bool m_finishedReport = false;
    qint32 m_lastReportNo = 0;
    qint32 m_storedLastReportNo = 0; // the counter as last read from or stored into config.dat
    NumberSource m_numberSource;
    ReportHooks m_hooks;
};

} // namespace tavistra

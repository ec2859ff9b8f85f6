#pragma once

#include "output/reportgenerator.h"

#include <QObject>
#include <memory>
#include <optional>

class QTimer;

namespace tavistra {

class ClientPage;
class FinishPage;
class Pacer;
class SitePage;
class TForm1;
class Workspace;
class TfrmConfigure;
class TfrmInspection;
class TfrmReportHTML;
class TfrmReportProgress;
class TfrmReportPDF;
class TfrmReportRTF;
class TzvContacts;

// The windows that book and describe an inspection and produce its report, attached to the main
// window: the preferences window, the report setup dialog, the Client, Site and Finish pages and the two
// generator windows, with the commands that run them (New Report, Modify, Preferences..., Create Report
// (HTML) and (RTF), View Finished Report). Changes made on the general information pages are secured
// in "general.~xml" as they happen, so that a crash loses none of them.
class ReportWiring : public QObject {
    Q_OBJECT
public:
    // Creates the windows in the program's fixed order and installs their commands. Call once the
    // preferences are loaded. The generator windows pause through the workspace's pacer. The main window
    // owns the object.
    ReportWiring(TForm1& form, Workspace& workspace);
    ~ReportWiring() override;

    // The address book's contacts for the setup dialog's lists (none until the address book exists).
    void setContacts(const TzvContacts* contacts);

    TfrmConfigure& preferencesWindow() const { return *m_configure; }
    TfrmInspection& setupDialog() const { return *m_setup; }
    TfrmReportHTML& htmlWindow() const { return *m_html; }
    TfrmReportRTF& rtfWindow() const { return *m_rtf; }
    TfrmReportPDF& pdfWindow() const { return *m_pdf; }
    ClientPage& clientPage() const { return *m_client; }
    SitePage& sitePage() const { return *m_site; }
    FinishPage& finishPage() const { return *m_finish; }

    // ---- the commands ----
    void newReport();
    void modify();
    void showPreferences();
    void createHtmlReport();
    void createRtfReport();
    void createPdfReport();
    void createRepairList();
    // The open report's sources for a generator; nothing (the person is told) when no report is open.
    std::optional<ReportSources> openReportSources();
    // "«what» written to «file»" in the status bar, the file's folder one click away.
    void tellWritten(const QString& what, const QString& file);
    void emailReport();
    void viewFinishedReport();

    // Delay between a change on the general information pages and its temporary copy.
    static constexpr int kCopyDelay = 300;
    // A change waits for its temporary copy.
    bool copyPending() const;

signals:
    // The general document's temporary copy was written after a change.
    void temporaryCopyWritten();

private:
    void installCommands();
    void connectSession();
    void showGeneral();
    void clearGeneral();
    void commitEdits();
    template <typename Generator> void createReport(TfrmReportProgress& window);
    void generalChanged();
    void writeTemporaryCopy();
    void refreshTemporaryCopy();
    void selectOpenReport();

    TForm1& m_form;
    Workspace& m_workspace;
    Pacer& m_pacer;
    TfrmConfigure* m_configure;
    TfrmInspection* m_setup;
    TfrmReportRTF* m_rtf;
    TfrmReportPDF* m_pdf;
    TfrmReportHTML* m_html;
    ClientPage* m_client;
    SitePage* m_site;
    FinishPage* m_finish;
    QTimer* m_copyTimer;
};

} // namespace tavistra

/*
 * Ties the main window's report commands to the dialogs that carry them out and keeps the client,
 * site and finish pages in step with the report session. When the session shows a report, the
 * three pages are filled from its general document; when it closes the report or shows the master
 * templates, they are emptied. An edit on a page restarts a one-shot timer, and the timer writes a
 * temporary copy of the general document once the edits pause. Showing, clearing, saving and
 * rebooking stop that timer first, so a copy due from earlier edits is not written in the middle
 * of them.
 */
#include "editor/ui/reportcommands.h"

#include "app/ui/homepage.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageframe.h"
#include "editor/generalinfo.h"
#include "editor/ui/clientpage.h"
#include "editor/ui/finishpage.h"
#include "editor/ui/inspectiondialog.h"
#include "editor/ui/sitepage.h"
#include "output/finishedreport.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/reportemail.h"
#include "output/rtfreport.h"
#include "output/ui/reportprogress.h"
#include "store/generalvalues.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "support/ui/zvbuttons.h"
#include "support/ui/zvcontrols.h"
#include "support/ui/zvlistview.h"
#include "tools/ui/configuredialog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>

namespace tavistra {

// The pages have to exist before the hooks, signal connections and command handlers further down,
// because those use the page pointers directly. The dialogs get the form as parent, while each
// page is handed to its page frame.
ReportCommands::ReportCommands(TForm1& form, Pacer& pacer)
    : QObject(&form), m_form(form), m_pacer(pacer), m_copyTimer(new QTimer(this)) {
    // The windows, in the program's order of creation.
    m_configure = new TfrmConfigure(form.config(), form.winRestore().AppValues, form.prompter(), &form);
    m_configure->setConfigFile(form.folders().configFile());
    m_configure->setProgramFolder(form.folders().program());
    m_setup = new TfrmInspection(form.prompter(), form.desktop(), &form);
    m_setup->setSources(&form.config(), nullptr);
    m_rtf = new TfrmReportRTF(form.prompter(), form.desktop(), pacer, &form);
    m_html = new TfrmReportHTML(form.prompter(), form.desktop(), pacer, &form);
    m_pdf = new TfrmReportPDF(form.prompter(), form.desktop(), pacer, &form);

    m_client = new ClientPage(form.prompter());
    form.page(MainPage::Client)->setContent(m_client);
    m_site = new SitePage(form.prompter(), form.desktop());
    form.page(MainPage::Site)->setContent(m_site);
    m_finish = new FinishPage(form.prompter());
    form.page(MainPage::Finish)->setContent(m_finish);
    // The ratings count from 1 to 10 inclusive, so ten boxes follow the rule that they are enabled
    // while a report is open.
    for (int rating = 1; rating <= 10; ++rating)
        form.enableBy(m_finish->ratingBox(rating), EnableRule::ReportOpen);
    form.enableBy(m_finish->findChild<QPlainTextEdit*>(QStringLiteral("edtSummaryMemo")),
                  EnableRule::ReportOpen);

    // The first hook answers whether a report is open, the second passes the chosen temperature
    // unit on to the site page. The site page was created above, so the second hook has its target
    // from the start.
    m_configure->setReportHooks({[this] { return m_form.session().isReportOpen(); },
                                 [this](bool celsius) { m_site->setTemperatureUnit(celsius); }});
    m_configure->fillFields();

    // Starting a running QTimer begins its interval again, so a burst of edits gives one copy,
    // written kCopyDelay after the last of them.
    m_copyTimer->setSingleShot(true);
    m_copyTimer->setInterval(kCopyDelay);
    connect(m_copyTimer, &QTimer::timeout, this, &ReportCommands::writeTemporaryCopy);
    connect(m_client, &ClientPage::generalChanged, this, &ReportCommands::generalChanged);
    connect(m_site, &SitePage::generalChanged, this, &ReportCommands::generalChanged);
    connect(m_finish, &FinishPage::generalChanged, this, &ReportCommands::generalChanged);
    // The command runs through runCommand with the form's prompter, as the timed copy does,
    // because this button does not go through the form's command handlers.
    connect(m_client, &ClientPage::modifyRequested, this,
            [this] { tavistra::runCommand(m_form.prompter(), [this] { modify(); }); });

    installCommands();
    connectSession();
    m_finish->setRatingExplanation(ratingExplanation(form.config()));
    // When the form is shown, the pages go back to empty and the rating explanation is read again
    // from the configuration as it then stands.
    connect(&form, &TForm1::showing, this, [this] {
        clearGeneral();
        m_finish->setRatingExplanation(ratingExplanation(m_form.config()));
    });
}

// Makes its own pacer for callers that have none. The delegated constructor only keeps a
// reference, so ownership is taken here, once m_pacer refers to the new object; the other
// constructor leaves m_ownPacer alone and the caller's pacer must outlive this object.
ReportCommands::ReportCommands(TForm1& form) : ReportCommands(form, *new EventLoopPacer) {
    m_ownPacer.reset(&m_pacer);
}

ReportCommands::~ReportCommands() = default;

// Replaces the null contacts given in the constructor. The configuration is passed again because
// setSources takes both together.
void ReportCommands::setContacts(const TzvContacts* contacts) {
    m_setup->setSources(&m_form.config(), contacts);
}

void ReportCommands::installCommands() {
    using enum Command;
    m_form.setCommandHandler(NewReport, [this] { newReport(); });
    m_form.setCommandHandler(Preferences, [this] { showPreferences(); });
    m_form.setCommandHandler(CreateHtmlReport, [this] { createHtmlReport(); });
    m_form.setCommandHandler(CreateRtfReport, [this] { createRtfReport(); });
    m_form.setCommandHandler(CreatePdfReport, [this] { createPdfReport(); });
    m_form.setCommandHandler(EmailReport, [this] { emailReport(); });
    m_form.setCommandHandler(ViewFinishedReport, [this] { viewFinishedReport(); });
}

// Each handler here leaves the copy timer stopped: directly before a save, and through showGeneral
// or clearGeneral when the report on show changes.
void ReportCommands::connectSession() {
    ReportSession& session = m_form.session();
    // Before a save step the pages have written their fields: the save itself writes general.xml.
    connect(&session, &ReportSession::aboutToSave, m_copyTimer, &QTimer::stop);
    connect(&session, &ReportSession::reportShown, this, &ReportCommands::showGeneral);
    connect(&session, &ReportSession::masterTemplatesShown, this, &ReportCommands::clearGeneral);
    connect(&session, &ReportSession::reportClosed, this, &ReportCommands::clearGeneral);
}

// ---- the general information pages ------------------------------------------------------------------------

void ReportCommands::showGeneral() {
    // A copy still due belongs to the edits made before this call; the timer starts again with the
    // next edit.
    m_copyTimer->stop();
    const GeneralInfo general(m_form.documents().general());
    m_client->showGeneral(general);
    m_site->showGeneral(general, m_form.session().reportFolder());
    m_finish->showGeneral(general);
}

void ReportCommands::clearGeneral() {
    m_copyTimer->stop();
    m_client->clear();
    m_site->clear();
    m_finish->clear();
}

// The pages may signal a change just before the value reaches the document, as the site page does
// for its photo. The copy is therefore not written here but from the timer, after control is back
// in the event loop. Without an open report there is nothing to copy.
void ReportCommands::generalChanged() {
    if (m_form.session().isReportOpen())
        m_copyTimer->start();
}

void ReportCommands::writeTemporaryCopy() {
    ReportSession& session = m_form.session();
    // The timer fires some time after the edit that started it, so the report is checked again
    // here.
    if (!session.isReportOpen())
        return;
    tavistra::runCommand(m_form.prompter(), [&] { session.saveTemporaryCopy(ReportDocuments::kGeneral); });
}

void ReportCommands::refreshTemporaryCopy() {
    // A copy older than the general document would offer to bring back what was just replaced.
    if (QFileInfo::exists(m_form.session().temporaryCopyPath(ReportDocuments::kGeneral)))
        writeTemporaryCopy();
}

// ---- the commands ---------------------------------------------------------------------------------------

void ReportCommands::newReport() {
    // The setup dialog is handed over as a callback: the session decides when to ask, supplies the
    // proposed text and gets the dialog's result back.
    m_form.session().newReport([this](const QString& proposed) { return m_setup->runNewReport(proposed); });
}

// Lets the person change the booking of the open report. The order matters: the changes are
// applied first, then an existing temporary copy is renewed from them, the report list is refilled
// and its row selected again, and last the pages are bound anew to the changed document.
void ReportCommands::modify() {
    ReportSession& session = m_form.session();
    // These four values come from the pages as they are shown now, not from the document.
    const MainWindowValues mainWindow{m_site->houseSize(), m_site->yearBuilt(), m_client->paymentMethod(),
                                      m_client->paymentStatus()};
    const auto finished = m_setup->runEdit(m_form.inspections(), session.reportNo(), mainWindow);
    // An empty result means the dialog was not completed; the timer keeps running, so a copy due
    // from earlier edits is still written.
    if (!finished)
        return;
    m_copyTimer->stop();
    applyModifiedBooking(session, m_form.inspections(), m_form.folders(), *finished,
                         m_form.config().flag(u"UseMetric"));
    refreshTemporaryCopy();
    m_form.refillReportList();
    selectOpenReport();
    showGeneral();
}

// Finds the open report by its number in column 0 and selects the first match. With no match the
// selection is left as the refill made it.
void ReportCommands::selectOpenReport() {
    TzvListView* list = m_form.homePage()->list();
    const QString reportNo = m_form.session().reportNo();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->rows().text(row, 0) == reportNo) {
            list->selectRow(row);
            return;
        }
    }
}

void ReportCommands::showPreferences() {
    // The explanation comes from the configuration, so it is read again only after the window was
    // accepted.
    if (m_configure->showPreferences() == QDialog::Accepted)
        m_finish->setRatingExplanation(ratingExplanation(m_form.config()));
}

void ReportCommands::createHtmlReport() {
    createReport<HtmlReportGenerator>(*m_html);
}

void ReportCommands::createRtfReport() {
    createReport<RtfReportGenerator>(*m_rtf);
}

void ReportCommands::createPdfReport() {
    createReport<PdfReportGenerator>(*m_pdf);
}

// Shared path of the three formats: the generator type decides what is written, the window shows
// the progress. Only a run that generate reports as completed marks the report as completed;
// otherwise the session and the temporary copy stay as they were.
template <typename Generator> void ReportCommands::createReport(TfrmReportProgress& window) {
    ReportSession& session = m_form.session();
    if (!session.isReportOpen()) {
        m_form.prompter().info(kCreateReportCaption, kNoReportSelected);
        return;
    }
    const ReportSources sources{m_form.documents(), m_form.config(), session.reportFolder(),
                                m_form.folders().images(), m_form.folders().documents()};
    // The factory holds a reference to the local sources, so it may be called only while this
    // function is running.
    const bool completed = window.generate(
        [&sources]() -> std::unique_ptr<ReportGenerator> { return std::make_unique<Generator>(sources); });
    if (completed) {
        session.markReportCompleted();
        refreshTemporaryCopy();
    }
}

void ReportCommands::emailReport() {
    const ReportSession& session = m_form.session();
    if (!session.isReportOpen()) {
        m_form.prompter().info(kEmailCaption, kNoReportSelected);
        return;
    }
    // The message is composed from the general document in memory, so it reflects values already
    // written back but not yet saved.
    const ReportEmail email =
        reportEmail(GeneralInfo(m_form.documents().general()), m_form.config(), session.reportFolder());
    sendReportEmail(email, session.reportFolder(), m_form.desktop(), m_form.prompter());
}

void ReportCommands::viewFinishedReport() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor however the function is left, including by an exception.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free function.
    tavistra::viewFinishedReport(m_form.session().reportFolder(), m_form.desktop(), m_form.prompter());
}

} // namespace tavistra

/*
 * Creates the report windows and pages, puts the pages into the main window and ties them to the
 * session and the menu commands. A change on a page starts a short timer, whose end writes the
 * temporary copy of the general document; saving, showing and clearing stop that timer. Page
 * fields are committed before commands and save steps, so that these work on current values. The
 * generator commands share one path: gather the sources, run the window, then mark the report,
 * refresh the copy and tell where the file went.
 */
#include "app/ui/reportwiring.h"

#include "app/ui/homepage.h"
#include "app/ui/mainwindow.h"
#include "app/ui/pageframe.h"
#include "app/workspace.h"
#include "editor/generalinfo.h"
#include "editor/ui/clientpage.h"
#include "editor/ui/finishpage.h"
#include "editor/ui/inspectiondialog.h"
#include "editor/ui/sitepage.h"
#include "output/finishedreport.h"
#include "output/htmlreport.h"
#include "output/pdfreport.h"
#include "output/repairlist.h"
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

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>

namespace tavistra {

ReportWiring::ReportWiring(TForm1& form, Workspace& workspace)
    : QObject(&form), m_form(form), m_workspace(workspace), m_pacer(workspace.pacer()),
      m_copyTimer(new QTimer(this)) {
    // The windows, in the program's order of creation.
    m_configure = new TfrmConfigure(workspace.preferences(), workspace.mainValues().AppValues,
                                    workspace.prompter(), &form);
    m_configure->setConfigFile(workspace.folders().configFile());
    m_configure->setProgramFolder(workspace.folders().program());
    m_setup = new TfrmInspection(workspace.prompter(), workspace.desktop(), &form);
    // No contacts yet: setContacts calls this again with the same preferences once there are some.
    m_setup->setSources(&workspace.preferences(), nullptr);
    m_rtf = new TfrmReportRTF(workspace.prompter(), workspace.desktop(), m_pacer, &form);
    m_html = new TfrmReportHTML(workspace.prompter(), workspace.desktop(), m_pacer, &form);
    m_pdf = new TfrmReportPDF(workspace.prompter(), workspace.desktop(), m_pacer, &form);

    m_client = new ClientPage(workspace.prompter());
    form.page(MainPage::Client)->setContent(m_client);
    m_site = new SitePage(workspace.prompter(), workspace.desktop());
    form.page(MainPage::Site)->setContent(m_site);
    m_finish = new FinishPage(workspace.prompter());
    form.page(MainPage::Finish)->setContent(m_finish);
    for (int rating = 1; rating <= 10; ++rating)
        form.enableBy(m_finish->ratingBox(rating), EnableRule::ReportOpen);
    form.enableBy(m_finish->findChild<QPlainTextEdit*>(QStringLiteral("edtSummaryMemo")),
                  EnableRule::ReportOpen);

    // The preferences window gets two callbacks instead of the session and the page: one asks
    // whether a report is open, the other sets the unit on the Site page. m_site is already set
    // here, so both can be called as soon as fillFields runs.
    m_configure->setReportHooks({[this] { return m_workspace.session().isReportOpen(); },
                                 [this](bool celsius) { m_site->setTemperatureUnit(celsius); }});
    m_configure->fillFields();

    m_copyTimer->setSingleShot(true);
    m_copyTimer->setInterval(kCopyDelay);
    connect(m_copyTimer, &QTimer::timeout, this, &ReportWiring::writeTemporaryCopy);
    connect(m_client, &ClientPage::generalChanged, this, &ReportWiring::generalChanged);
    connect(m_site, &SitePage::generalChanged, this, &ReportWiring::generalChanged);
    connect(m_finish, &FinishPage::generalChanged, this, &ReportWiring::generalChanged);
    // Modify arrives by the Client page's own signal, not through an installed command handler, so
    // it is wrapped in runCommand here.
    connect(m_client, &ClientPage::modifyRequested, this,
            [this] { tavistra::runCommand(m_workspace.prompter(), [this] { modify(); }); });

    installCommands();
    connectSession();
    m_finish->setRatingExplanation(ratingExplanation(workspace.preferences()));
    connect(&form, &TForm1::showing, this, [this] {
        clearGeneral();
        m_finish->setRatingExplanation(ratingExplanation(m_workspace.preferences()));
    });
}

ReportWiring::~ReportWiring() = default;

void ReportWiring::setContacts(const TzvContacts* contacts) {
    m_setup->setSources(&m_workspace.preferences(), contacts);
}

void ReportWiring::installCommands() {
    using enum Command;
    m_form.setCommandHandler(NewReport, [this] { newReport(); });
    m_form.setCommandHandler(Preferences, [this] { showPreferences(); });
    m_form.setCommandHandler(CreateHtmlReport, [this] { createHtmlReport(); });
    m_form.setCommandHandler(CreateRtfReport, [this] { createRtfReport(); });
    m_form.setCommandHandler(CreatePdfReport, [this] { createPdfReport(); });
    m_form.setCommandHandler(CreateRepairList, [this] { createRepairList(); });
    m_form.setCommandHandler(EmailReport, [this] { emailReport(); });
    m_form.setCommandHandler(ViewFinishedReport, [this] { viewFinishedReport(); });
}

void ReportWiring::connectSession() {
    ReportSession& session = m_workspace.session();
    // Before a save step the pages write their fields: the save itself writes general.xml.
    connect(&session, &ReportSession::aboutToSave, this, [this] {
        // The order matters: a commit that reports a change starts the timer again, so the timer
        // is stopped afterwards. Otherwise a temporary copy could still be written after the save.
        commitEdits();
        m_copyTimer->stop();
    });
    connect(&m_form, &TForm1::commandStarting, this, &ReportWiring::commitEdits);
    connect(&session, &ReportSession::reportShown, this, &ReportWiring::showGeneral);
    connect(&session, &ReportSession::masterTemplatesShown, this, &ReportWiring::clearGeneral);
    connect(&session, &ReportSession::reportClosed, this, &ReportWiring::clearGeneral);
}

// ---- the general information pages ------------------------------------------------------------------------

void ReportWiring::showGeneral() {
    // A pending copy belongs to the values shown until now, so it is dropped before another
    // document fills the pages.
    m_copyTimer->stop();
    const GeneralInfo general(m_workspace.documents().general());
    m_client->showGeneral(general);
    m_site->showGeneral(general, m_workspace.session().reportFolder());
    m_finish->showGeneral(general);
}

void ReportWiring::clearGeneral() {
    m_copyTimer->stop();
    m_client->clear();
    m_site->clear();
    m_finish->clear();
}

void ReportWiring::commitEdits() {
    m_client->commitEdits();
    m_site->commitEdits();
    m_finish->commitEdits();
}

// Starting a running timer begins the 300 ms anew, so a burst of typing ends in one write: changes
// at 0 and 200 ms lead to a single copy at about 500 ms. Without an open report no timer starts.
void ReportWiring::generalChanged() {
    if (m_workspace.session().isReportOpen())
        m_copyTimer->start();
}

// Reached from the timer and from refreshTemporaryCopy. The open state is tested again because the
// report may have been closed during the delay. The signal is sent only if runCommand reports
// success, so listeners can take it as a finished write.
void ReportWiring::writeTemporaryCopy() {
    ReportSession& session = m_workspace.session();
    if (!session.isReportOpen())
        return;
    if (tavistra::runCommand(m_workspace.prompter(),
                             [&] { session.saveTemporaryCopy(ReportDocuments::kGeneral); }))
        emit temporaryCopyWritten();
}

bool ReportWiring::copyPending() const {
    return m_copyTimer->isActive();
}

void ReportWiring::refreshTemporaryCopy() {
    // A copy older than the general document would offer to bring back what was just replaced.
    if (QFileInfo::exists(m_workspace.session().temporaryCopyPath(ReportDocuments::kGeneral)))
        writeTemporaryCopy();
}

// ---- the commands ---------------------------------------------------------------------------------------

void ReportWiring::newReport() {
    m_workspace.session().newReport(
        [this](const QString& proposed) { return m_setup->runNewReport(proposed); });
}

// Takes the house size, year built and payment fields from the pages, so the dialog gets what is
// on screen. Without a result the method ends before the booking is touched. After that the order
// counts: the booking is applied, an existing temporary copy is brought in line, the list is
// refilled before its row is selected, and the pages are filled last from the changed document.
void ReportWiring::modify() {
    ReportSession& session = m_workspace.session();
    const MainWindowValues mainWindow{m_site->houseSize(), m_site->yearBuilt(), m_client->paymentMethod(),
                                      m_client->paymentStatus()};
    const auto finished = m_setup->runEdit(m_workspace.inspections(), session.reportNo(), mainWindow);
    if (!finished)
        return;
    m_copyTimer->stop();
    applyModifiedBooking(session, m_workspace.inspections(), m_workspace.folders(), *finished,
                         m_workspace.preferences().flag(Pref::UseMetric));
    refreshTemporaryCopy();
    m_form.refillReportList();
    selectOpenReport();
    showGeneral();
}

// Column 0 is compared with the open report's number. The first matching row is selected; without
// a match the selection is left alone.
void ReportWiring::selectOpenReport() {
    TzvListView* list = m_form.homePage()->list();
    const QString reportNo = m_workspace.session().reportNo();
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->rows().text(row, 0) == reportNo) {
            list->selectRow(row);
            return;
        }
    }
}

void ReportWiring::showPreferences() {
    // The rating explanation is built from the preferences, so accepted changes must be carried to
    // the Finish page here.
    if (m_configure->showPreferences() == QDialog::Accepted)
        m_finish->setRatingExplanation(ratingExplanation(m_workspace.preferences()));
}

void ReportWiring::createHtmlReport() {
    createReport<HtmlReportGenerator>(*m_html);
}

void ReportWiring::createRtfReport() {
    createReport<RtfReportGenerator>(*m_rtf);
}

void ReportWiring::createPdfReport() {
    createReport<PdfReportGenerator>(*m_pdf);
}

// The three generators and the repair list begin here. An empty result means the message was
// already shown, so callers just return.
std::optional<ReportSources> ReportWiring::openReportSources() {
    const ReportSession& session = m_workspace.session();
    if (!session.isReportOpen()) {
        m_workspace.prompter().info(kCreateReportCaption, kNoReportSelected);
        return std::nullopt;
    }
    return ReportSources{m_workspace.documents(), m_workspace.preferences(), session.reportFolder(),
                         m_workspace.folders().images(), m_workspace.folders().documents()};
}

void ReportWiring::tellWritten(const QString& what, const QString& file) {
    // The text names the file, but the second argument is its folder: for D:/Jobs/12/report.pdf
    // that is D:/Jobs/12.
    m_form.tellFinishedWork(what + QStringLiteral(" written to ") + QDir::toNativeSeparators(file),
                            QFileInfo(file).path());
}

// The window gets its generator from a callback, so one body serves all three formats. The
// callback holds the local sources by reference and must not be kept beyond the generate call.
template <typename Generator> void ReportWiring::createReport(TfrmReportProgress& window) {
    const std::optional<ReportSources> sources = openReportSources();
    if (!sources)
        return;
    const bool completed = window.generate(
        [&sources]() -> std::unique_ptr<ReportGenerator> { return std::make_unique<Generator>(*sources); });
    if (completed) {
        m_workspace.session().markReportCompleted();
        refreshTemporaryCopy();
        tellWritten(QStringLiteral("Report"), window.resultFile());
    }
}

void ReportWiring::createRepairList() {
    const std::optional<ReportSources> sources = openReportSources();
    if (!sources)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString written;
    // written is filled inside the command and read only when made is true. The cursor is restored
    // before the status message, whether or not the list was made.
    const bool made =
        tavistra::runCommand(m_workspace.prompter(), [&] { written = writeRepairList(*sources); });
    QGuiApplication::restoreOverrideCursor();
    if (made)
        tellWritten(QStringLiteral("Repair list"), written);
}

void ReportWiring::emailReport() {
    const ReportSession& session = m_workspace.session();
    if (!session.isReportOpen()) {
        m_workspace.prompter().info(kEmailCaption, kNoReportSelected);
        return;
    }
    const ReportEmail email = reportEmail(GeneralInfo(m_workspace.documents().general()),
                                          m_workspace.preferences(), session.reportFolder());
    sendReportEmail(email, session.reportFolder(), m_workspace.desktop(), m_workspace.prompter());
}

void ReportWiring::viewFinishedReport() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor however the method is left, even by an exception. The call
    // below must be qualified because this member hides the free function of the same name.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    tavistra::viewFinishedReport(m_workspace.session().reportFolder(), m_workspace.desktop(),
                                 m_workspace.prompter());
}

} // namespace tavistra

#include "store/reportsession.h"

#include "store/datafolders.h"
#include "store/datalock.h"
#include "store/mainvalues.h"
#include "store/newreport.h"
#include "store/preferences.h"
#include "store/reportdocuments.h"
#include "store/reportnumber.h"
#include "store/sharedfiles.h"
#include "support/error.h"
#include "support/fileops.h"
#include "support/prompter.h"
#include "support/zvwinrestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace tavistra {

using TItem = TInspections::TItem;

namespace {

const QString kSaveCaption = QStringLiteral("Save Report");
const QString kOpenCaption = QStringLiteral("Open Report");
const QString kReopenCaption = QStringLiteral("Reopen Report");
const QString kDeleteCaption = QStringLiteral("Delete Report");
constexpr int kRecentSlots = 4;

// A report number names a folder below the reports folder. An empty number, "." or "..", or one with
// a separator would name the reports folder itself or a folder outside it: such a number has no folder.
bool namesReportFolder(const QString& reportNo) {
    return !reportNo.isEmpty() && reportNo != QLatin1String(".") && reportNo != QLatin1String("..") &&
           !reportNo.contains(QLatin1Char('/'));
}

} // namespace

ReportSession::ReportSession(ReportDocuments& documents, TInspections& index, TzvConfig& config,
                             const DataFolders& folders, TAppValues& values, Prompter& prompter,
                             Desktop& desktop, QObject* parent)
    : QObject(parent), m_documents(documents), m_index(index), m_config(config), m_folders(folders),
      m_values(values), m_prompter(prompter), m_desktop(desktop) {}

bool ReportSession::isMasterTemplatesOpen() const {
    return m_reportNo == masterTemplatesReportNo();
}

void ReportSession::readLastReportNo() {
    m_lastReportNo = m_config.integer(Pref::LastReportNo);
    m_storedLastReportNo = m_lastReportNo;
}

// ---- new report and master templates ----------------------------------------------------------------

QString ReportSession::proposedReportNumber() const {
    return nextReportNumber(m_config.text(Pref::ReportPrefix), m_lastReportNo);
}

QString ReportSession::beginNewReport() {
    close();
    // tavistra-cli may have booked since the counter was read.
    m_lastReportNo = std::max(m_lastReportNo, storedReportCounter(m_folders.configFile()).value_or(0));
    // Only a booking takes a shared number: the dialog may yet be cancelled.
    return unusedReportNumber(m_index, false);
}

void ReportSession::bookNewReport(const TItem& record) {
    close(); // normally done by beginNewReport, before the setup dialog
    // The whole booking holds the data folder: tavistra-cli may be booking at the same moment.
    const DataLock lock(m_folders.data());
    m_lastReportNo = std::max(m_lastReportNo, storedReportCounter(m_folders.configFile()).value_or(0));
    QString reportNo;
    QString folder;
    changeIndexFile(m_index, m_folders.reportsFile(), [&](TInspections& index) {
        // The number follows the counter, so that the counter and the numbers never part.
        reportNo = unusedReportNumber(index, true);
        folder = m_folders.reportFolder(reportNo);
        if (!namesReportFolder(reportNo) || !QDir().mkpath(folder))
            throw Error(QStringLiteral("Could not create report directory: ") + reportNo);
        TItem& booked = index.add();
        booked = record;
        booked.ReportNo = reportNo;
    });
    emit indexChanged();

    loadMasterTemplates(m_documents, m_folders.templates(), reportNo);
    prepareHousePhoto(folder, m_folders.images());
    fillGeneralFromIndex(m_documents.general(), m_index, reportNo,
                         {m_config.flag(Pref::UseMetric), /*newReport=*/true});
    // All eleven files at once: a report whose work lives only in temporary copies must still open.
    m_documents.saveFolder(folder);

    ++m_lastReportNo;
    setOpen(reportNo, folder, false);
    emit reportShown();
    storeLastReportNo();
    if (m_hooks.booked)
        m_hooks.booked(reportNo);
}

QString ReportSession::unusedReportNumber(const TInspections& index, bool takeShared) {
    // A counter behind the bookings (a damaged or hand-edited config.dat) must not hand out the number of
    // an existing report, whose files the booking would replace.
    for (;;) {
        const std::optional<qint64> shared = takeShared && m_numberSource ? m_numberSource() : std::nullopt;
        if (shared)
            m_lastReportNo = static_cast<qint32>(*shared - 1);
        const QString reportNo = proposedReportNumber();
        if (index.indexOf(reportNo) < 0 &&
            (!namesReportFolder(reportNo) || !QFileInfo::exists(m_folders.reportFolder(reportNo))))
            return reportNo;
        if (!shared)
            ++m_lastReportNo;
    }
}

bool ReportSession::newReport(const SetupDialog& setup) {
    const std::optional<TItem> record = setup(beginNewReport());
    if (!record)
        return false;
    bookNewReport(*record);
    return true;
}

void ReportSession::openMasterTemplates() {
    close();
    loadMasterTemplates(m_documents, m_folders.templates(), m_reportNo);
    setOpen(masterTemplatesReportNo(), m_folders.templates(), false);
    emit masterTemplatesShown();
}

// ---- open, reopen, recent reports -------------------------------------------------------------------------

void ReportSession::open(int position) {
    if (position < 0 || position >= m_index.count()) {
        m_prompter.info(kOpenCaption, QStringLiteral("No report selected to open."));
        return;
    }
    const TItem record = m_index.item(position);
    loadReport(record);
    rememberRecent(record.ReportNo);
}

void ReportSession::reopen(int slot) {
    const QStringList recent = recentReports();
    const QString reportNo = slot >= 0 && slot < recent.size() ? recent.at(slot) : QString();
    const TItem* record = m_index.find(reportNo);
    if (!record) {
        m_prompter.info(kReopenCaption, QStringLiteral("Report no longer exists."));
        return;
    }
    loadReport(TItem(*record));
}

QStringList ReportSession::recentReports() const {
    QStringList recent;
    for (int slot = 0; slot < kRecentSlots; ++slot) {
        const QVariant value = m_values.value(lastOpenValueName(slot));
        recent << (value.isValid() ? value.toString() : emptyRecentReport());
    }
    return recent;
}

void ReportSession::loadReport(const TItem& record) {
    const QString folder = m_folders.reportFolder(record.ReportNo);
    if (!namesReportFolder(record.ReportNo) || !QFileInfo(folder).isDir())
        throw Error(QStringLiteral("Report directory could not be found."));
    // The report open until now is closed with its save question first: opening another one must not
    // drop its unsaved changes.
    close();
    if (m_hooks.opening)
        m_hooks.opening(record.ReportNo);
    const QDir dir(folder);
    // Copies go only once the whole report is open: a later file that fails leaves every copy for
    // another try. A recovered copy stays until the next save writes what it holds.
    QStringList declined;
    for (int i = 0; i < ReportDocuments::kCount; ++i) {
        const QString copy = dir.filePath(ReportDocuments::tempFileName(i));
        const bool offered = QFileInfo::exists(copy);
        if (!loadWithRecovery(m_documents.document(i), dir.filePath(ReportDocuments::fileName(i)),
                              m_prompter) &&
            offered)
            declined << copy;
    }
    setOpen(record.ReportNo, folder, GeneralInfo(m_documents.general()).completed());
    for (const QString& copy : declined)
        QFile::remove(copy);
    emit reportShown();
}

void ReportSession::rememberRecent(const QString& reportNo) {
    const QStringList recent = recentReports();
    if (recent.contains(reportNo))
        return;
    for (int slot = kRecentSlots - 1; slot > 0; --slot)
        m_values.setValue(lastOpenValueName(slot), recent.at(slot - 1));
    m_values.setValue(lastOpenValueName(0), reportNo);
}

bool ReportSession::loadWithRecovery(XmlDocument& document, const QString& path, Prompter& prompter) {
    const QFileInfo file(path);
    const QString temporary = file.dir().filePath(file.completeBaseName() + QStringLiteral(".~xml"));
    if (!QFileInfo::exists(temporary)) {
        document.load(path);
        return false;
    }
    const bool recover =
        prompter.askYes(kSaveCaption, QStringLiteral("Do you want to recover from ") +
                                          file.completeBaseName().toUpper() + QStringLiteral(" temp file?"));
    document.load(recover ? temporary : path);
    return recover;
}

// ---- save, close, delete ----------------------------------------------------------------------------------

bool ReportSession::saveStep(bool autoSave) {
    if (!isOpen())
        return false;
    emit aboutToSave();
    const bool write =
        autoSave ||
        m_prompter.askYes(kSaveCaption, QStringLiteral("Do you want to save the current report?    "
                                                       "\r\nReport: ") +
                                            m_reportNo);
    // Each file is replaced atomically; a failure stops here with the temporary copies kept.
    if (write)
        m_documents.saveFolder(m_reportFolder);
    removeTemporaryCopies();
    if (write && m_hooks.saved && !isMasterTemplatesOpen())
        m_hooks.saved(m_reportNo);
    return write;
}

bool ReportSession::exitSaveStep() {
    return saveStep(m_config.flag(Pref::AutoSave));
}

void ReportSession::save() {
    if (!isOpen())
        return;
    saveStep(true);
    m_prompter.info(kSaveCaption, QStringLiteral("Report saved successfully."));
}

void ReportSession::close() {
    saveStep(false);
    const QString closing = isOpen() && !isMasterTemplatesOpen() ? m_reportNo : QString();
    setClosed();
    if (!closing.isEmpty() && m_hooks.closed)
        m_hooks.closed(closing);
    // The windows let go of the report's elements when it closed: its documents go.
    m_documents.clear();
}

void ReportSession::deleteReport(int position) {
    if (position < 0 || position >= m_index.count()) {
        m_prompter.info(kDeleteCaption, QStringLiteral("No report selected to delete."));
        return;
    }
    const QString reportNo = m_index.item(position).ReportNo;
    if (isOpen() && reportNo == m_reportNo) {
        m_prompter.info(kDeleteCaption, QStringLiteral("Tavistra cannot delete the current report?"));
        return;
    }
    if (!m_prompter.askYes(kDeleteCaption, QStringLiteral("Are you sure you want to delete this report?")))
        return;
    if (!namesReportFolder(reportNo) || !deleteFolderToTrash(m_desktop, m_folders.reportFolder(reportNo))) {
        m_prompter.info(
            kDeleteCaption,
            QStringLiteral("Tavistra could not delete report directory or directory does not exist."));
        return;
    }
    m_prompter.info(kDeleteCaption, QStringLiteral("Report deleted successfully!"));
    changeIndex([&](TInspections& index) { index.removeAll(reportNo); });
}

void ReportSession::storeLastReportNo() {
    // An unchanged counter is not written over a config.dat that holds one: a value there that could
    // not be read stays as it is until the preferences are saved.
    if (m_lastReportNo == m_storedLastReportNo && QFileInfo::exists(m_folders.configFile()))
        return;
    m_lastReportNo = storeReportCounter(m_config, m_folders.configFile(), m_lastReportNo);
    m_storedLastReportNo = m_lastReportNo;
}

// ---- for editors and generators
// -----------------------------------------------------------------------------

QString ReportSession::temporaryCopyPath(int document) const {
    if (!isOpen())
        return {};
    return QDir(m_reportFolder).filePath(ReportDocuments::tempFileName(document));
}

void ReportSession::saveTemporaryCopy(int document) {
    if (isOpen())
        m_documents.document(document).save(temporaryCopyPath(document));
}

void ReportSession::markReportCompleted() {
    if (!isReportOpen())
        return;
    m_documents.general().documentElement().setChildValue(QStringLiteral("Completed"), generalYesNo(true));
    m_finishedReport = true;
    emit stateChanged();
    changeIndex([this](TInspections& index) { index.markCompleted(m_reportNo); });
}

// ---- state
// ------------------------------------------------------------------------------------------------------

void ReportSession::setOpen(const QString& reportNo, const QString& folder, bool finishedReport) {
    m_reportNo = reportNo;
    m_reportFolder = folder;
    m_finishedReport = finishedReport;
    emit stateChanged();
}

void ReportSession::setClosed() {
    m_reportNo.clear();
    m_reportFolder.clear();
    m_finishedReport = false;
    emit reportClosed();
    emit stateChanged();
}

void ReportSession::changeIndex(const std::function<void(TInspections&)>& change) {
    changeIndexFile(m_index, m_folders.reportsFile(), change);
    emit indexChanged();
}

void ReportSession::removeTemporaryCopies() const {
    const QDir dir(m_reportFolder);
    for (int i = 0; i < ReportDocuments::kCount; ++i)
        QFile::remove(dir.filePath(ReportDocuments::tempFileName(i)));
}

} // namespace tavistra

// The meta-object code goes with the class: a program that links one class does not link the others.
#include "moc_reportsession.cpp"

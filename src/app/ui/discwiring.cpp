/*
 * Brings a finished report to a disc, a disc image, an outside burner, a ZIP file or a folder. The
 * constructor hooks four commands of the main window to the methods here. Three of them go through
 * stage(), which fills the staging folder, and carry on from that folder only when it returns
 * true; the CD/DVD burner command starts without staging. Staging and disc writing share one
 * progress window, so both put its bar back to the default range afterwards.
 */
#include "app/ui/discwiring.h"

#include "app/commands.h"
#include "app/ui/copyprogress.h"
#include "app/ui/mainwindow.h"
#include "output/burnmethod.h"
#include "output/discstaging.h"
#include "output/discwriter.h"
#include "output/finishedreport.h"
#include "output/reportarchive.h"
#include "output/reportfiles.h"
#include "output/stagedcopy.h"
#include "store/datafolders.h"
#include "store/reportsession.h"
#include "support/command.h"
#include "support/desktop.h"
#include "support/dialogfolders.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "support/zvwinrestore.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QStandardPaths>

namespace tavistra {

namespace {

const QString kPrepareCaption = QStringLiteral("Prepare Report Files");
const QString kZipCaption = QStringLiteral("Save Report As ZIP");
const QString kFolderCaption = QStringLiteral("Copy Report To Folder");
const QString kBurnApp = QStringLiteral("BurnApp");
const QString kBurnAppPath = QStringLiteral("BurnAppPath");

// The copy progress window as the staging sees it.
class WindowProgress : public StagingProgress {
public:
    explicit WindowProgress(TfrmProgress& window) : m_window(window) {}
    void started(qint64 files) override {
        // At least 1, because a QProgressBar with the range 0 to 0 turns into a busy indicator.
        // With 0 files the range is therefore 0 to 1.
        m_window.progressBar()->setRange(0, int(qMax<qint64>(files, 1)));
        m_window.progressBar()->setValue(0);
    }
    bool copying(const QString& fileName, const QString& targetPath) override {
        m_window.setLine(0, QStringLiteral("Copying: ") + fileName);
        m_window.setLine(1, QStringLiteral("To: ") + targetPath);
        m_window.step();
        // False asks the staging to stop. Visibility is tested as well as the flag, because Escape
        // hides a dialog without going through the Cancel button.
        return m_window.isVisible() && !m_window.cancelled();
    }

private:
    TfrmProgress& m_window;
};

} // namespace

// The form is the QObject parent, so the handlers that capture `this` rely on the form deleting
// this object. m_pacer may refer to the object in m_ownPacer, which is why m_ownPacer has to stay
// declared before it in the class.
DiscWiring::DiscWiring(TForm1& form, TfrmProgress& progress, Pacer* pacer)
    : QObject(&form), m_ownPacer(pacer ? nullptr : new EventLoopPacer), m_form(form), m_progress(progress),
      m_pacer(pacer ? *pacer : *m_ownPacer), m_staging(discStagingFolder()) {
    using enum Command;
    form.setCommandHandler(PrepareReportFiles, [this] { prepareReportFiles(); });
    form.setCommandHandler(CdDvdBurner, [this] { cdDvdBurner(); });
    form.setCommandHandler(SaveReportAsZip, [this] { saveReportAsZip(); });
    form.setCommandHandler(CopyReportToFolder, [this] { copyReportToFolder(); });
    connect(&form, &TForm1::showing, this, &DiscWiring::applyFirstStartChoice);
}

// Defined here, where Pacer is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
DiscWiring::~DiscWiring() = default;

void DiscWiring::applyFirstStartChoice() {
    TAppValues& values = m_form.winRestore().AppValues;
    // A value that is missing or not a number reads as 0. The setting is written back only when
    // effectiveBurnerChoice() maps it to something else, so a choice that maps to itself stays
    // untouched.
    const int stored = values.value(kBurnApp).toInt();
    if (stored != effectiveBurnerChoice(stored))
        values.setValue(kBurnApp, effectiveBurnerChoice(stored));
}

bool DiscWiring::stage(const QString& caption) {
    const QString reportFolder = m_form.session().reportFolder();
    if (!m_form.session().isReportOpen() || finishedReportFile(reportFolder).isEmpty()) {
        m_form.prompter().info(caption, QStringLiteral("Cannot file report.  "));
        return false;
    }
    QStringList protectedFolders = m_form.folders().all();
    protectedFolders << m_form.folders().program();
    DiscStaging staging(OutputFolder(reportFolder).path(), m_staging, protectedFolders, &m_pacer);
    WindowProgress progress(m_progress);
    m_progress.setLine(0, QStringLiteral("Preparing files..."));
    m_progress.setLine(1, {});
    // Showing the window clears the cancel flag and sets the bar to 0, so a cancel from an earlier
    // run can't stop this one. The events are then processed so that the window can appear before
    // the copying starts.
    m_progress.show();
    m_pacer.processEvents();
    StagingResult result;
    // runCommand() returns only whether the work went through, so the details come out through the
    // captured `result`. A cancelled copy can count as done, hence the separate test of
    // result.cancelled below.
    const bool done = runCommand(m_form.prompter(), [&] { result = staging.prepare(progress); });
    m_progress.hide();
    m_progress.progressBar()->setRange(0, TfrmProgress::kMaximum);
    if (!done || result.cancelled)
        return false;
    // A notice warns but doesn't stop: the staged files still count as ready and the caller goes
    // on.
    if (const QString notice = result.notice(); !notice.isEmpty())
        m_form.prompter().warning(caption, notice);
    return true;
}

void DiscWiring::prepareReportFiles() {
    if (!stage(kPrepareCaption))
        return;
    const TAppValues& values = m_form.winRestore().AppValues;
    const int choice = effectiveBurnerChoice(values.value(kBurnApp).toInt());
    if (choice == kBuiltInBurning)
        writeWithXorriso(kPrepareCaption);
    else
        startOutsideBurner(choice, m_staging, values.value(kBurnAppPath).toString(), m_form.desktop(),
                           m_form.prompter());
    // Built-in burning reports its own outcome in writeWithXorriso(). For an outside burner the
    // message speaks only of the prepared files, as the burning itself is out of this program's
    // hands.
    if (choice != kBuiltInBurning)
        m_form.tellFinishedWork(
            QStringLiteral("Report files prepared in ") + QDir::toNativeSeparators(m_staging), m_staging);
}

// A blank disc when a recorder is present, otherwise an ISO image beside the staging folder that the
// file manager then shows.
void DiscWiring::writeWithXorriso(const QString& caption) {
    // An empty name means no recorder was found; the texts, the kind of writing and the closing
    // message all follow from this one test.
    const QString recorder = DiscWriter::findRecorder();
    const QString image = discImagePath(m_staging, m_form.session().reportNo());
    DiscWriter writer;
    m_progress.setLine(0, recorder.isEmpty() ? QStringLiteral("Writing the disc image...")
                                             : QStringLiteral("Writing the disc..."));
    m_progress.setLine(1, QStringLiteral("To: ") + (recorder.isEmpty() ? image : recorder));
    // The writer's progress goes straight to the bar, and QProgressBar ignores values outside its
    // range: under the default 0 to 60, a value of 75 would be dropped.
    m_progress.progressBar()->setRange(0, 100);
    QEventLoop loop;
    connect(&writer, &DiscWriter::progress, m_progress.progressBar(), &QProgressBar::setValue);
    connect(&writer, &DiscWriter::finished, &loop, &QEventLoop::quit);
    connect(&m_progress, &TfrmProgress::cancelRequested, &writer, &DiscWriter::cancel);
    m_progress.show();
    if (recorder.isEmpty())
        writer.writeImage(m_staging, image);
    else
        writer.burnDisc(m_staging, recorder);
    // If the writer has already stopped by now, its finished signal came before the loop ran and
    // can't end it, so entering the loop would wait forever.
    if (writer.isRunning())
        loop.exec();
    m_progress.hide();
    m_progress.progressBar()->setRange(0, TfrmProgress::kMaximum);
    // A cancel ends quietly; it is tested first so that it isn't reported as a failed write.
    if (writer.wasCancelled())
        return;
    if (!writer.succeeded()) {
        m_form.prompter().error(caption, writer.errorMessage());
        return;
    }
    if (recorder.isEmpty()) {
        m_form.desktop().openFolder(QFileInfo(image).path());
        m_form.tellFinishedWork(QStringLiteral("Disc image written to ") + QDir::toNativeSeparators(image),
                                QFileInfo(image).path());
    } else {
        m_form.tellFinishedWork(QStringLiteral("Report written to the disc in ") + recorder, m_staging);
    }
}

void DiscWiring::cdDvdBurner() {
    startCdDvdBurner(m_form.desktop(), m_form.prompter());
}

void DiscWiring::saveReportAsZip() {
    // Proposes the volume label, a space and the report number, such as the label followed by "
    // 1024.zip", in the folder used last.
    const QString proposed =
        QDir(dialogStartFolder(m_lastFolder, {QStandardPaths::DocumentsLocation}))
            .filePath(kDiscVolumeLabel + QLatin1Char(' ') + m_form.session().reportNo() + ".zip");
    const QString archive =
        QFileDialog::getSaveFileName(&m_form, kZipCaption, proposed, QStringLiteral("ZIP archives (*.zip)"));
    if (archive.isEmpty())
        return;
    m_lastFolder = QFileInfo(archive).path();
    // Staging comes after the dialog, so backing out of the dialog costs no copying. The chosen
    // folder is remembered even if staging then fails.
    if (!stage(kZipCaption))
        return;
    if (runCommand(m_form.prompter(), [&] { writeReportArchive(m_staging, archive); }))
        m_form.tellFinishedWork(QStringLiteral("Report saved as ") + QDir::toNativeSeparators(archive),
                                QFileInfo(archive).path());
}

void DiscWiring::copyReportToFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        &m_form, kFolderCaption, dialogStartFolder(m_lastFolder, {QStandardPaths::DocumentsLocation}));
    if (folder.isEmpty())
        return;
    m_lastFolder = folder;
    if (!stage(kFolderCaption))
        return;
    const bool copied = runCommand(m_form.prompter(), [&] {
        // The report's own folder joins the data and program folders in the list handed to the
        // copy along with the target.
        copyStagedReport(m_staging, folder,
                         m_form.folders().all()
                             << m_form.folders().program() << m_form.session().reportFolder());
    });
    if (copied)
        m_form.tellFinishedWork(QStringLiteral("Report copied to ") + QDir::toNativeSeparators(folder),
                                folder);
}

} // namespace tavistra

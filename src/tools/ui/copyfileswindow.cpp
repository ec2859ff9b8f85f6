/*
 * Runs a backup or a restore in a small fixed-size window that stays responsive while the files
 * are copied. The action button leads through start() to the subclass's execute(), which takes the
 * folder, asks its questions and gives the copy to runCopy(). The copy reports back through the
 * callbacks of progress(), which move the bar and let waiting events through. A click on "&Close"
 * can therefore arrive in mid-run: the closing methods then just set m_cancelRequested, which the
 * copy reads through a callback. m_running tells the two situations apart and is switched by
 * setRunningLayout().
 */
#include "tools/ui/copyfileswindow.h"

#include "store/mainvalues.h"
#include "support/command.h"
#include "support/dialogfolders.h"
#include "support/pacer.h"
#include "support/prompter.h"
#include "support/ui/winrestorehook.h"
#include "support/ui/zvellipselabel.h"
#include "tools/backuprestore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tavistra {

namespace {

// BackupDir is read and written in the main window's values; the other two names belong to this
// window's own m_restore, stored under the main window's registry key.
const QString kBackupDir = QStringLiteral("BackupDir");
const QString kBackupLocation = QStringLiteral("BackupLocation");
const QString kSkipSame = QStringLiteral("SkipSame");
// The counting walk lets the window repaint every so many files.
constexpr qint64 kCountStep = 256;

// Gives an empty text when the person cancels, which browse() takes as "no change".
QString pickFolder(QWidget* parent, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, backup::kBrowseTitle, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

} // namespace

CopyFilesWindow::CopyFilesWindow(const Texts& texts, Prompter& prompter, Desktop& desktop, Pacer& pacer,
                                 QString applicationFolder, TAppValues& mainValues, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_desktop(desktop),
      m_applicationFolder(std::move(applicationFolder)), m_texts(texts), m_pacer(pacer),
      m_mainValues(mainValues) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_chooser = [this](const QString& start) { return pickFolder(this, start); };
    buildLayout();
    setupValues();
    // Comes last, when the widgets that the save and restore handlers touch exist and m_restore
    // has its key and both values.
    new WinRestoreHook(this, m_restore, prompter);
}

void CopyFilesWindow::buildLayout() {
    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("edtDir"));
    m_browse = new QPushButton(QStringLiteral("&Browse..."));
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    m_skipSame = new QCheckBox(QStringLiteral("Skip if file already exists"));
    m_skipSame->setObjectName(QStringLiteral("btnSkipSame"));
    // The same default as the remembered "SkipSame" value gets in setupValues(); change the two
    // together.
    m_skipSame->setChecked(true);
    m_label = new TzvEllipseLabel;
    m_label->setObjectName(m_texts.labelName);
    m_label->setEllipseType(TEllipseType::etPathEllipse);
    m_label->setText(m_texts.idleLabel);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setVisible(false);
    m_action = new QPushButton(m_texts.actionCaption);
    m_action->setObjectName(m_texts.actionName);
    m_action->setDefault(true);
    m_close = new QPushButton(QStringLiteral("&Close"));
    m_close->setObjectName(QStringLiteral("btnClose"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_skipSame);
    buttons->addStretch();
    buttons->addWidget(m_action);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addLayout(folderRow);
    layout->addWidget(m_bar);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(480, 150);
    // The size holds while the folder row and the bar trade places; the stretch in the layout
    // takes up the difference in height.
    setFixedSize(size());

    connect(m_browse, &QPushButton::clicked, this, &CopyFilesWindow::browse);
    connect(m_action, &QPushButton::clicked, this, &CopyFilesWindow::start);
    connect(m_close, &QPushButton::clicked, this, &CopyFilesWindow::requestClose);
}

void CopyFilesWindow::setupValues() {
    m_restore.RegKey = mainWindowRegKey();
    // Position and state need no remembering, as showEvent() places the window anew.
    m_restore.Options.SavePosition = false;
    m_restore.Options.SaveState = false;
    TAppValue& location = m_restore.AppValues.add(kBackupLocation, QString());
    // The handlers work on the value by reference: saving fills it from the field, restoring puts
    // it back into the field.
    location.OnSave = [this](TAppValue&, QVariant& value) { value = folder(); };
    location.OnRestore = [this](TAppValue&, QVariant& value) { setFolder(value.toString()); };
    TAppValue& skip = m_restore.AppValues.add(kSkipSame, true);
    skip.OnSave = [this](TAppValue&, QVariant& value) { value = skipSame(); };
    skip.OnRestore = [this](TAppValue&, QVariant& value) { setSkipSame(value.toBool()); };
}

QString CopyFilesWindow::folder() const {
    return m_folder->text();
}

void CopyFilesWindow::setFolder(const QString& folder) {
    m_folder->setText(folder);
}

bool CopyFilesWindow::skipSame() const {
    return m_skipSame->isChecked();
}

void CopyFilesWindow::setSkipSame(bool skip) {
    m_skipSame->setChecked(skip);
}

void CopyFilesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // brought back. Going on would mark a run in progress as idle and overwrite the folder field.
    if (event->spontaneous())
        return;
    m_running = false;
    m_cancelRequested = false;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        // Centred, then raised by 50 pixels. On an available area of 1920 x 1040 at the origin the
        // centre is (959, 519), so a window of 480 x 150 moves to (719, 394).
        move(desktop.center().x() - width() / 2, desktop.center().y() - height() / 2 - 50);
    }
    // Replaces whatever the field held, even when BackupDir is empty.
    setFolder(m_mainValues.value(kBackupDir).toString());
}

void CopyFilesWindow::browse() {
    const QString current = folder();
    const QString start = dialogStartFolder(current, {QStandardPaths::DocumentsLocation});
    const QString chosen = m_chooser(start);
    if (chosen.isEmpty())
        return;
    // The subclass may turn the choice down, as TfrmRestore does after its error message; the
    // field then keeps its old text.
    const QString field = folderFromChoice(chosen);
    if (!field.isEmpty())
        setFolder(field);
}

// The slot is public and events are handled during a copy, so a second start is stopped here and
// not just by the disabled button.
void CopyFilesWindow::start() {
    if (m_running)
        return;
    runCommand(m_prompter, [this] { execute(); });
}

// BackupDir gets the field's text exactly as typed, before any check or question, so it is kept
// even if the run is then refused. The returned copy is trimmed and loses one trailing "/":
// "/data/copy/" gives "/data/copy", while a lone "/" stays because of the size test.
QString CopyFilesWindow::takeFolder() {
    m_mainValues.setValue(kBackupDir, folder());
    QString text = folder().trimmed();
    if (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

CopyOutcome CopyFilesWindow::runCopy(const std::function<CopyOutcome(const CopyProgress&)>& copy) {
    m_bar->setValue(0);
    setRunningLayout(true);
    // Also runs when the copy throws. Without it m_running would stay set, the action button would
    // stay disabled, and every attempt to close would merely ask for a stop.
    const auto idle = qScopeGuard([this] { setRunningLayout(false); });
    return copy(progress());
}

// The callbacks hold this window's pointer, so the copy must not keep them beyond the window's
// life. Counts are 64-bit but the bar takes int, hence the limit at INT_MAX.
CopyProgress CopyFilesWindow::progress() {
    CopyProgress p;
    p.counting = [this](qint64 counted) {
        m_bar->setMaximum(static_cast<int>(qMin<qint64>(counted, INT_MAX)));
        // Lets events through at counts such as 256 and 512 rather than at each file, which would
        // slow the walk.
        if (counted % kCountStep == 0)
            m_pacer.processEvents();
    };
    p.copying = [this](const QString& target) { m_label->setText(QDir::toNativeSeparators(target)); };
    p.handled = [this](qint64 handled) {
        m_bar->setValue(static_cast<int>(qMin<qint64>(handled, INT_MAX)));
        // This is where a click on "&Close" gets its turn during the copying; it sets the flag
        // that cancelRequested returns.
        m_pacer.processEvents();
    };
    p.cancelRequested = [this] { return m_cancelRequested; };
    return p;
}

// "&Close" is left enabled in both layouts, since it is the way to stop a run. Going idle clears
// the stop request, so that it can't end the next run at its start, and replaces the last copied
// path with the idle text.
void CopyFilesWindow::setRunningLayout(bool running) {
    m_running = running;
    if (!running)
        m_cancelRequested = false;
    m_folder->setVisible(!running);
    m_browse->setVisible(!running);
    m_action->setEnabled(!running);
    m_skipSame->setEnabled(!running);
    m_bar->setVisible(running);
    if (!running)
        m_label->setText(m_texts.idleLabel);
}

void CopyFilesWindow::requestClose() {
    if (m_running) {
        // Just a request: the copy is still on the call stack below this click. Its end does not
        // close the window; a further click, with m_running false, reaches accept().
        m_cancelRequested = true;
        return;
    }
    accept();
}

void CopyFilesWindow::reject() {
    // Escape or the close box during a run stops the run; the window stays until it has ended.
    if (m_running) {
        m_cancelRequested = true;
        return;
    }
    QDialog::reject();
}

void CopyFilesWindow::closeEvent(QCloseEvent* event) {
    if (m_running) {
        m_cancelRequested = true;
        // An accepted close event would hide the window while the copy is still calling back into
        // its widgets.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---- backup -------------------------------------------------------------------------------------------

TfrmBackup::TfrmBackup(Prompter& prompter, Desktop& desktop, Pacer& pacer, const QString& applicationFolder,
                       TAppValues& mainValues, QWidget* parent)
    : CopyFilesWindow({QStringLiteral("frmBackup"), backup::kBackupCaption, QStringLiteral("lblBackup"),
                       QStringLiteral("Backup files to ..."), QStringLiteral("btnBackup"),
                       QStringLiteral("B&ackup")},
                      prompter, desktop, pacer, applicationFolder, mainValues, parent) {}

// The field shows what backupFolderFor() makes of the choice, which need not be the picked folder
// itself.
QString TfrmBackup::folderFromChoice(const QString& chosen) {
    return backup::backupFolderFor(chosen);
}

// The refusal comes before the question, so nobody confirms a backup that can't start. runCopy()
// has already restored the idle layout when the end message appears.
void TfrmBackup::execute() {
    BackupRun run(m_applicationFolder, takeFolder(), skipSame(), m_desktop);
    if (const QString refusal = run.refusal(); !refusal.isEmpty()) {
        m_prompter.error(backup::kBackupCaption, refusal);
        return;
    }
    // Only a backup that replaces the old trees erases anything; one that skips up-to-date files
    // updates the folder in place.
    if (!skipSame() && run.targetExists() &&
        m_prompter.ask(backup::kBackupCaption, backup::kFolderExists, PromptButtons::OkCancel) !=
            PromptAnswer::Ok)
        return;
    const CopyOutcome outcome = runCopy([&run](const CopyProgress& progress) { return run.run(progress); });
    if (outcome.complete())
        m_prompter.info(backup::kBackupCaption, BackupRun::endMessage(outcome));
    else
        m_prompter.warning(backup::kBackupCaption, BackupRun::endMessage(outcome));
}

// ---- restore ------------------------------------------------------------------------------------------

TfrmRestore::TfrmRestore(Prompter& prompter, Desktop& desktop, Pacer& pacer, const QString& applicationFolder,
                         TAppValues& mainValues, QWidget* parent)
    : CopyFilesWindow({QStringLiteral("frmRestore"), backup::kRestoreCaption, QStringLiteral("lblRestore"),
                       QStringLiteral("Restore files from ..."), QStringLiteral("btnRestore"),
                       QStringLiteral("&Restore")},
                      prompter, desktop, pacer, applicationFolder, mainValues, parent) {}

// The trailing "/" goes first, so that the check, the message and the field all use the same form.
// This check covers picked folders; a typed one meets refusal() in execute().
QString TfrmRestore::folderFromChoice(const QString& chosen) {
    QString folder = chosen;
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (const QString missing = backup::missingSubfolder(folder); !missing.isEmpty()) {
        m_prompter.error(backup::kRestoreCaption, backup::missingSubfolderMessage(folder, missing));
        return {};
    }
    return folder;
}

// Unlike the backup, this asks for confirmation whatever the skip box says. The second question
// appears just for a backup that can't be checked, and any answer but yes ends the command before
// a file is copied.
void TfrmRestore::execute() {
    RestoreRun run(m_applicationFolder, takeFolder(), skipSame(), m_desktop);
    if (const QString refusal = run.refusal(); !refusal.isEmpty()) {
        m_prompter.error(backup::kRestoreCaption, refusal);
        return;
    }
    if (m_prompter.ask(backup::kRestoreCaption, backup::kRestoreQuestion, PromptButtons::YesNo,
                       PromptIcon::None) != PromptAnswer::Yes)
        return;
    if (!run.canBeChecked() &&
        !m_prompter.askYes(backup::kRestoreCaption, backup::kUncheckedQuestion, PromptIcon::Warning))
        return;
    const CopyOutcome outcome = runCopy([&run](const CopyProgress& progress) { return run.run(progress); });
    if (!outcome.complete()) {
        m_prompter.warning(backup::kRestoreCaption, RestoreRun::endMessage(outcome));
        return;
    }
    m_prompter.info(backup::kRestoreCaption, RestoreRun::endMessage(outcome));
    // Reached after a complete outcome alone, and after the message, so listeners don't reload
    // data from a restore that was stopped halfway.
    emit restored();
}

} // namespace tavistra

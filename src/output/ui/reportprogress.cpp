#include "output/ui/reportprogress.h"

#include "support/pacer.h"
#include "support/prompter.h"
#include "ui_reportprogress.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tavistra {

namespace {

constexpr int kAboveCentre = 50; // pixels the window sits above the screen's vertical centre

} // namespace

TfrmReportProgress::TfrmReportProgress(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmReportProgress>()), m_prompter(prompter), m_desktop(desktop),
      m_pacer(pacer) {
    ui->setupUi(this);
    ui->progressBar->setRange(0, ProgressStep::kMaximum);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    setWindowModality(Qt::ApplicationModal);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmReportProgress::cancelRun);
}

TfrmReportProgress::~TfrmReportProgress() = default;

QString TfrmReportProgress::progressText() const {
    return ui->lblProgress->text();
}

int TfrmReportProgress::progressPosition() const {
    return ui->progressBar->value();
}

bool TfrmReportProgress::generate(const GeneratorFactory& factory) {
    if (m_running)
        return false;
    m_cancelled = false;
    m_completed = false;
    setResult(0);
    ui->progressBar->setValue(0);
    ui->lblProgress->setText(kGeneratingText);
    run(factory);
    return m_completed;
}

void TfrmReportProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOnScreen();
}

void TfrmReportProgress::placeOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    move(desktop.left() + (desktop.width() - size.width()) / 2,
         desktop.top() + (desktop.height() - size.height()) / 2 - kAboveCentre);
}

// A short run never shows the window; a longer one shows it from the moment it has taken half a
// second, with each step as it comes.
bool TfrmReportProgress::showStep(const ProgressStep& step) {
    ui->lblProgress->setText(step.text);
    ui->progressBar->setValue(step.position);
    if (!isVisible() && m_started.msecsTo(m_pacer.now()) > kShowAfter)
        show();
    if (isVisible())
        m_pacer.processEvents(); // paints, and lets Cancel be clicked
    return !m_cancelled;
}

void TfrmReportProgress::run(const GeneratorFactory& factory) {
    m_running = true;
    m_started = m_pacer.now();
    const std::unique_ptr<ReportGenerator> generator = factory();
    const GenerationResult result =
        generator->run([this](const ProgressStep& step) { return showStep(step); });
    m_running = false;
    switch (result.outcome) {
    case GenerationResult::Outcome::Completed:
        generator->openResult(m_desktop);
        m_resultFile = generator->resultFile();
        m_completed = true;
        if (result.notice.isEmpty())
            accept();
        else
            showNotice(result.notice);
        break;
    case GenerationResult::Outcome::Cancelled:
        break; // Cancel already closed the window
    case GenerationResult::Outcome::Stopped:
        // What was written stays; the window shows where the run stopped and waits for Cancel.
        show();
        m_prompter.error(QStringLiteral("Tavistra"), result.message);
        if (!m_cancelled)
            exec();
        break;
    }
}

// The report is made; the window stays to say what the reader should know, and its button closes it.
void TfrmReportProgress::showNotice(const QString& notice) {
    // A notice is a sentence or two, longer than a step's line: it wraps, and the window grows to hold it.
    QLabel* line = ui->lblProgress;
    line->setWordWrap(true);
    line->setText(notice);
    setFixedHeight(height() + qMax(0, line->heightForWidth(line->width()) - line->height()));
    ui->btnCancel->setText(QStringLiteral("Close"));
    show();
    if (!m_cancelled)
        exec();
}

void TfrmReportProgress::cancelRun() {
    m_cancelled = true;
    m_pacer.processEvents();
    QDialog::reject();
}

void TfrmReportProgress::reject() {
    // Escape works as Cancel; the window has no close box.
    cancelRun();
}

TfrmReportHTML::TfrmReportHTML(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent)
    : TfrmReportProgress(prompter, desktop, pacer, parent) {
    setObjectName(QStringLiteral("frmReportHTML"));
    setWindowTitle(QStringLiteral("Generating HTML Report..."));
}

TfrmReportRTF::TfrmReportRTF(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent)
    : TfrmReportProgress(prompter, desktop, pacer, parent) {
    setObjectName(QStringLiteral("frmReportRTF"));
    setWindowTitle(QStringLiteral("Generating RTF Report..."));
}

TfrmReportPDF::TfrmReportPDF(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent)
    : TfrmReportProgress(prompter, desktop, pacer, parent) {
    setObjectName(QStringLiteral("frmReportPDF"));
    setWindowTitle(QStringLiteral("Generating PDF Report..."));
}

} // namespace tavistra

#include "output/ui/reportprogress.h"

#include "support/pacer.h"
#include "support/prompter.h"
#include "ui_reportprogress.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace tavistra {

namespace {

constexpr int kAboveCentre = 50; // pixels the window sits above the screen's vertical centre

} // namespace

TfrmReportProgress::TfrmReportProgress(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TfrmReportProgress>()), m_prompter(prompter), m_desktop(desktop),
      m_pacer(pacer), m_startTimer(new QTimer(this)) {
    ui->setupUi(this);
    ui->progressBar->setRange(0, ProgressStep::kMaximum);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(kStartDelay);
    connect(m_startTimer, &QTimer::timeout, this, &TfrmReportProgress::startRun);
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
    m_factory = factory;
    m_completed = false;
    exec();
    m_factory = nullptr;
    return m_completed;
}

void TfrmReportProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_cancelled = false;
    m_completed = false;
    ui->progressBar->setValue(0);
    ui->lblProgress->setText(kGeneratingText);
    placeOnScreen();
    m_startTimer->start();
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

bool TfrmReportProgress::showStep(const ProgressStep& step) {
    ui->lblProgress->setText(step.text);
    ui->progressBar->setValue(step.position);
    m_pacer.processEvents(); // paints, and lets Cancel be clicked
    if (step.hold && !m_cancelled)
        m_pacer.pause(kStepPause);
    return !m_cancelled;
}

void TfrmReportProgress::startRun() {
    m_startTimer->stop();
    if (m_running || !m_factory)
        return;
    m_running = true;
    const std::unique_ptr<ReportGenerator> generator = m_factory();
    const GenerationResult result =
        generator->run([this](const ProgressStep& step) { return showStep(step); });
    m_running = false;
    switch (result.outcome) {
    case GenerationResult::Outcome::Completed:
        generator->openResult(m_desktop);
        m_completed = true;
        if (result.notice.isEmpty()) {
            accept();
        } else {
            // The window stays to say it; its button closes it.
            ui->lblProgress->setText(result.notice);
            ui->btnCancel->setText(QStringLiteral("Close"));
        }
        break;
    case GenerationResult::Outcome::Cancelled:
        break; // Cancel already closed the window
    case GenerationResult::Outcome::Stopped:
        // What was written stays; the window waits for Cancel.
        m_prompter.error(QStringLiteral("Tavistra"), result.message);
        break;
    }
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

/*
 * Shows a text listing made from the report documents, optionally limited to one severity. Showing
 * the window only empties the text box, sets the wait cursor and starts a single-shot timer;
 * build() then runs from the event loop, fills the box and restores the cursors. A choice in the
 * filter calls build() directly. The documents are held by reference and read again on each build,
 * so they must outlive the dialog.
 */
#include "editor/ui/summaryviewer.h"

#include "editor/sectioneditor.h"
#include "editor/summarylisting.h"
#include "support/ui/zvbuttons.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tavistra {

TfrmSummary::TfrmSummary(const ReportDocuments& documents, QWidget* parent)
    : QDialog(parent), m_documents(documents), m_severity(new QComboBox), m_text(new QTextEdit),
      m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("TfrmSummary"));
    setWindowTitle(QStringLiteral("Report Summary"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_text->setObjectName(QStringLiteral("PlusMemo1"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->document()->setDocumentMargin(5);
    auto* close = new TzvButton(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    m_severity->setObjectName(QStringLiteral("cmbSeverity"));
    // Carries no item data, which shownSeverity() reads as "no filter". "Without severity" is a
    // filter of its own and carries Severity::None.
    m_severity->addItem(QStringLiteral("All findings"));
    for (Severity severity : kSeverities)
        m_severity->addItem(severityLabel(severity), static_cast<int>(severity));
    m_severity->addItem(QStringLiteral("Without severity"), static_cast<int>(Severity::None));
    // activated comes only from a choice by the user, not from an index set in code.
    connect(m_severity, &QComboBox::activated, this, &TfrmSummary::build);
    auto* filter = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Show:"));
    label->setBuddy(m_severity);
    filter->addWidget(label);
    filter->addWidget(m_severity, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    setFixedSize(520, 420);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kBuildDelay);
    connect(m_timer, &QTimer::timeout, this, &TfrmSummary::build);
}

void TfrmSummary::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setCursor(Qt::WaitCursor);
    // The text box's viewport has a cursor of its own, so the dialog's wait cursor would not show
    // over it.
    m_text->viewport()->setCursor(Qt::WaitCursor);
    m_text->clear();
    m_timer->start();
}

std::optional<Severity> TfrmSummary::shownSeverity() const {
    const QVariant chosen = m_severity->currentData();
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<Severity>(chosen.toInt());
}

void TfrmSummary::build() {
    // The user may pick a filter before the timer has fired; stopping it saves a second build.
    m_timer->stop();
    // A guard, so that the cursors come back even if building the listing throws.
    const auto normalCursor = qScopeGuard([this] {
        unsetCursor();
        m_text->viewport()->setCursor(Qt::IBeamCursor);
    });
    // Blanks in the texts stay as typed.
    m_text->setHtml(
        QStringLiteral("<div style=\"white-space: pre-wrap\">%1</div>")
            .arg(formatCodesToHtml(summaryListing(m_documents, shownSeverity()).join(QLatin1Char('\n')))));
    // Sent before the guard runs, so directly connected slots still see the wait cursor.
    emit listed();
}

} // namespace tavistra

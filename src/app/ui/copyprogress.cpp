/*
 * Follows a running file job in a small dialog that also lets the person stop it. Showing the
 * window resets the bar and the cancel flag, so one instance can serve job after job. The job sets
 * the path lines and steps the bar; Cancel raises the flag, emits a signal and closes.
 */
#include "app/ui/copyprogress.h"

#include "support/ui/telllabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tavistra {

namespace {
constexpr int kLineCount = 3;
constexpr int kAboveCentre = 50;
} // namespace

TfrmProgress::TfrmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Copy Files"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(6);
    for (int i = 0; i < kLineCount; ++i) {
        auto* label = new TellLabel(this);
        label->setObjectName(QStringLiteral("lblPath%1").arg(i + 1));
        label->setTransparent(true);
        label->setEllipseType(TEllipseType::etPathEllipse);
        label->setMinimumWidth(380);
        layout->addWidget(label);
        m_lines.append(label);
    }
    setLine(0, QStringLiteral("Preparing files..."));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pbProgress"));
    m_bar->setRange(0, kMaximum);
    m_bar->setTextVisible(false);
    layout->addSpacing(4);
    layout->addWidget(m_bar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &TfrmProgress::cancel);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(460, sizeHint().height());
}

void TfrmProgress::setLine(int line, const QString& text) {
    if (line < 0 || line >= kLineCount)
        return;
    m_lines[line]->setText(text);
    m_lines[line]->setToolTip(text);
}

QString TfrmProgress::line(int line) const {
    return line >= 0 && line < kLineCount ? m_lines[line]->text() : QString();
}

void TfrmProgress::step() {
    // Held at the maximum, so extra steps leave a full bar full: at 60 of 60, 61 becomes 60 again.
    m_bar->setValue(qMin(m_bar->value() + 1, m_bar->maximum()));
}

void TfrmProgress::cancel() {
    // Set before the signal and the event processing, so code run by either already sees the
    // cancel. It survives the close until the next show.
    m_cancelled = true;
    emit cancelRequested();
    QApplication::processEvents();
    close();
}

void TfrmProgress::showEvent(QShowEvent* event) {
    m_bar->setValue(0);
    m_cancelled = false;
    // Placed before the base call, because QDialog positions a dialog itself unless it has already
    // been moved.
    placeOnScreen();
    QDialog::showEvent(event);
}

void TfrmProgress::placeOnScreen() {
    const QScreen* screen = QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at the origin, a 460 by 160 window goes to x 959 - 230 = 729 and y
    // 539 - 80 - 50 = 409.
    move(area.center().x() - width() / 2, area.center().y() - height() / 2 - kAboveCentre);
}

} // namespace tavistra

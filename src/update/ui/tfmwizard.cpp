/*
 * Draws the update window and holds a single flag for its user's wish to stop. The update check
 * drives it: showWindow() opens it, showFile() resets it for each file and showProgress() moves
 * the bar. Nothing here stops a download: the button and Esc just set m_cancelRequested, which the
 * check collects through takeCancelRequest().
 */
#include "update/ui/tfmwizard.h"

#include "support/ui/telllabel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace tavistra {

namespace {

constexpr int kPercent = 100;

// Progress bars count in int: large files are shown in kilobytes.
int barValue(qint64 bytes, qint64 total) {
    // The unit depends on total alone, so a value and its maximum agree when both calls pass the
    // same total. A total of 3221225472 exceeds INT_MAX and becomes 3145728; bytes are then
    // divided by 1024 too.
    return static_cast<int>(total > INT_MAX ? bytes / 1024 : bytes);
}

} // namespace

// CustomizeWindowHint with only a title hint leaves out the close button. Qt::Widget is zero, so
// without StayOnTop it adds no flag.
TfmWizard::TfmWizard(const TzvVantrel& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          (settings.StayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget)),
      m_heading(new QLabel(QStringLiteral("File %s of %s"), this)),
      m_fileName(new QLabel(QStringLiteral("FileURL"), this)), m_path(new TellLabel(this)),
      m_progress(new QProgressBar(this)), m_status(new QLineEdit(QStringLiteral("FileSize"), this)),
      m_cancel(new QPushButton(settings.msg(msgCancel), this)) {
    setObjectName(QStringLiteral("fmWizard"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setFixedSize(454, 180);
    m_heading->setObjectName(QStringLiteral("lblDownloadFile"));
    m_fileName->setObjectName(QStringLiteral("lblFileName"));
    m_path->setObjectName(QStringLiteral("lblFilePath"));
    m_path->setEllipseType(TEllipseType::etPathEllipse);
    m_progress->setObjectName(QStringLiteral("ProgressCurrentFile"));
    m_progress->setTextVisible(false);
    m_status->setObjectName(QStringLiteral("lblFileStatus"));
    m_status->setReadOnly(true);
    m_status->setFrame(false);
    m_status->setFocusPolicy(Qt::NoFocus);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    // reject() reads this enabled state as well, so in silent mode Esc is ignored along with the
    // button.
    m_cancel->setEnabled(settings.RunMode != TvrRunMode::rmSilent);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(m_heading, 0, 1, 1, 2);
    layout->addWidget(m_fileName, 1, 1, 1, 2);
    layout->addWidget(m_path, 2, 1, 1, 2);
    layout->addWidget(m_progress, 3, 0, 1, 3);
    layout->addWidget(m_status, 4, 0, 1, 2);
    layout->addWidget(m_cancel, 4, 2, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });
}

void TfmWizard::showWindow(bool visible) {
    if (!visible) {
        hide();
        return;
    }
    // Centres on the area free of panels: with 1920 x 1080 available at the origin, (959, 539)
    // minus (226, 89) puts the corner at (733, 450).
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
}

void TfmWizard::showFile(const QString& heading, const QString& fileLine, const QString& pathLine) {
    m_progress->setRange(0, kPercent);
    m_progress->setValue(0);
    m_heading->setText(heading);
    m_fileName->setText(fileLine);
    m_status->clear();
    m_path->setText(pathLine);
}

void TfmWizard::showProgress(qint64 received, qint64 total, const QString& heading, const QString& status) {
    // Qt shows a busy animation for a range of 0 to 0, so a total of zero gets a maximum of 1.
    m_progress->setRange(0, std::max(barValue(total, total), 1));
    // Capped at total, because QProgressBar ignores a value outside its range.
    m_progress->setValue(barValue(std::min(received, total), total));
    m_heading->setText(heading);
    m_status->setText(status);
    m_status->setCursorPosition(0); // the line reads from its start
}

bool TfmWizard::takeCancelRequest() {
    // Reading clears the flag, so one press counts once and a later press is a new request.
    return std::exchange(m_cancelRequested, false);
}

// QDialog::reject() is deliberately not called, as it would hide the window while the download
// still runs.
void TfmWizard::reject() {
    if (m_cancel->isEnabled())
        m_cancelRequested = true;
}

} // namespace tavistra

#pragma once

// The update window (`TfmWizard`): the file that is coming in, its progress and a Cancel button.

#include "update/updatecheck.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tavistra {

class TellLabel;

class TfmWizard : public QDialog, public UpdateView {
    Q_OBJECT
public:
    explicit TfmWizard(const TzvVantrel& settings, QWidget* parent = nullptr);

    void showWindow(bool visible) override;
    void showFile(const QString& heading, const QString& fileLine, const QString& pathLine) override;
    void showProgress(qint64 received, qint64 total, const QString& heading, const QString& status) override;
    bool takeCancelRequest() override;

protected:
    // Esc asks to cancel like the button; the window itself closes only when the check ends.
    void reject() override;

private:
    QLabel* m_heading;
    QLabel* m_fileName;
    TellLabel* m_path;
    QProgressBar* m_progress;
    QLineEdit* m_status;
    QPushButton* m_cancel;
    bool m_cancelRequested = false;
};

} // namespace tavistra

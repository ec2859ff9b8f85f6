#pragma once

#include "store/severity.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QTextEdit;
class QTimer;

namespace tavistra {

class ReportDocuments;

// "Report Summary": the observations marked "Add to summary", section by section, as they are in
// memory when the window opens. The listing is built once the window is on screen.
class TfrmSummary : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSummary(const ReportDocuments& documents, QWidget* parent = nullptr);

    QTextEdit* textBox() const { return m_text; }
    QComboBox* severityFilter() const { return m_severity; }
    // The listing is built once the window is on screen, as soon as it has been drawn: a delay beyond
    // that would only make the inspector wait.
    static constexpr int kBuildDelay = 0;

signals:
    // The listing is in the text box.
    void listed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // The severity the filter shows; nothing for all findings.
    std::optional<Severity> shownSeverity() const;

    const ReportDocuments& m_documents;
    QComboBox* m_severity;
    QTextEdit* m_text;
    QTimer* m_timer;
};

} // namespace tavistra

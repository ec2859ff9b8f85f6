#pragma once

#include <QDialog>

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
    // Delay between the window's show and the listing.
    static constexpr int kBuildDelay = 500;

signals:
    // The listing is in the text box.
    void listed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();

    const ReportDocuments& m_documents;
    QTextEdit* m_text;
    QTimer* m_timer;
};

} // namespace tavistra

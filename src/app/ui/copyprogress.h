#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace tavistra {

class TellLabel;

// "Copy Files": the progress of copying report files, with three path lines that shorten long paths,
// a bar of 60 steps and Cancel. Stays on top and has no title bar buttons.
class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaximum = 60;

    explicit TfrmProgress(QWidget* parent = nullptr);

    // The three path lines; the first starts as "Preparing files...".
    void setLine(int line, const QString& text);
    QString line(int line) const;
    void step();
    QProgressBar* progressBar() const { return m_bar; }
    bool cancelled() const { return m_cancelled; }

signals:
    void cancelRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cancel();
    void placeOnScreen();

    QList<TellLabel*> m_lines;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};

} // namespace tavistra

#pragma once

#include "output/reportgenerator.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmReportProgress;
}

namespace tavistra {

class Desktop;
class Pacer;
class Prompter;

// The window that runs one generator of the finished report: a text line, a progress bar and Cancel.
// The run starts at once and goes at the work's own pace; the window shows only when the run takes
// longer than half a second, each step as it comes. It ends with OK when the run completed and the
// result was opened, with Cancel when the person cancelled; a completed run with a notice shows it on
// the text line and waits for its button, then "Close". A run stopped by a failure shows the failure
// and leaves the window open until Cancel.
class TfrmReportProgress : public QDialog {
    Q_OBJECT
public:
    using GeneratorFactory = std::function<std::unique_ptr<ReportGenerator>()>;

    static constexpr int kShowAfter = 500; // ms of a run before the window shows

    TfrmReportProgress(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent = nullptr);
    ~TfrmReportProgress() override;

    // Runs a generator made by the factory, the window modal while it shows. True when the run completed.
    bool generate(const GeneratorFactory& factory);

    QString progressText() const;
    int progressPosition() const;
    bool cancelled() const { return m_cancelled; }
    // The file the last completed run wrote.
    QString resultFile() const { return m_resultFile; }

public slots:
    // Cancel: the run finishes its current step and stops; the window closes with Cancel.
    void cancelRun();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void run(const GeneratorFactory& factory);
    void showNotice(const QString& notice);
    bool showStep(const ProgressStep& step);
    void placeOnScreen();

    std::unique_ptr<Ui::TfrmReportProgress> ui;
    Prompter& m_prompter;
    Desktop& m_desktop;
    Pacer& m_pacer;
    QDateTime m_started;
    QString m_resultFile;
    bool m_cancelled = false;
    bool m_running = false;
    bool m_completed = false;
};

// The HTML report's window ("Generating HTML Report...").
class TfrmReportHTML : public TfrmReportProgress {
    Q_OBJECT
public:
    TfrmReportHTML(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent = nullptr);
};

// The RTF report's window ("Generating RTF Report...").
// The PDF report's window ("Generating PDF Report...").
class TfrmReportPDF : public TfrmReportProgress {
    Q_OBJECT
public:
    TfrmReportPDF(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent = nullptr);
};

class TfrmReportRTF : public TfrmReportProgress {
    Q_OBJECT
public:
    TfrmReportRTF(Prompter& prompter, Desktop& desktop, Pacer& pacer, QWidget* parent = nullptr);
};

} // namespace tavistra

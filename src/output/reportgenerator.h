#pragma once

// What the HTML and RTF generators share: their inputs, the progress they report, their result.

#include <QString>
#include <functional>

namespace tavistra {

class Desktop;
class ReportDocuments;
class TzvConfig;

// Shown instead of generating when no report, or the master templates, is open.
inline const QString kCreateReportCaption = QStringLiteral("Create Report");
inline const QString kNoReportSelected = QStringLiteral("There is no report selected.");
// The generator window's text line before the first step.
inline const QString kGeneratingText = QStringLiteral("Generating inspection report ...");

// What a run reads. The references must outlive the generator.
struct ReportSources {
    const ReportDocuments& documents; // the open report as currently edited, nothing saved first
    const TzvConfig& preferences;     // the company texts
    QString reportFolder;             // the open report's folder: Images/ in, Report/ out
    QString imagesFolder;             // the data folder with the image set
    QString documentsFolder;          // the data folder with the documents' files
};

// The state of a run as the generator window shows it.
struct ProgressStep {
    static constexpr int kMaximum = 15;

    QString text;     // the step in progress ("Creating roofing section...")
    int position = 0; // 0 to kMaximum
    // The step has just done its work: the window keeps this state visible for 500 ms (through the
    // Pacer) before the run goes on. The logic itself never pauses.
    bool hold = false;
};

// Called when a step begins and when the bar advances. The window shows the step, lets pending
// events run (Cancel), pauses when asked, and returns false once the user cancelled. After a cancel
// the run finishes what it must without calling again.
using ProgressCallback = std::function<bool(const ProgressStep& step)>;

struct GenerationResult {
    enum class Outcome {
        Completed, // every step ran: open the result and mark the report completed
        Cancelled, // the user cancelled; what was done is written, the report is not completed
        Stopped,   // a failure stopped the run; `message` says why, the report is not completed
    };
    Outcome outcome = Outcome::Completed;
    QString message;
    // Something the person should know about a report that was made (its company's name missing): the
    // window's last line says it.
    QString notice;
};

// One generator of the finished report.
class ReportGenerator {
public:
    virtual ~ReportGenerator() = default;

    // The generator window's caption.
    virtual QString caption() const = 0;
    // Writes the report output folder. Never throws for a failure of the run: it is returned.
    virtual GenerationResult run(const ProgressCallback& progress) = 0;
    // The file to show the user after a completed run.
    virtual QString resultFile() const = 0;
    // Opens the result the way the user expects for this format.
    virtual void openResult(Desktop& desktop) const = 0;
};

// The progress of one run: steps, the bar, and the cancel flag.
class RunProgress {
public:
    explicit RunProgress(const ProgressCallback& callback) : m_callback(callback) {}

    // A step begins and shows its text. False when the run is cancelled: the step then does nothing.
    bool beginStep(const QString& text);
    // Shows a text and asks the window to keep it visible for a while (before saving).
    void showAndHold(const QString& text);
    // The bar moves on by one; with `hold` the window keeps the state visible for a while.
    void advance(bool hold = true);

    bool cancelled() const { return m_cancelled; }
    int position() const { return m_position; }

private:
    void report(bool hold);

    const ProgressCallback& m_callback;
    QString m_text = kGeneratingText;
    int m_position = 0;
    bool m_cancelled = false;
};

// Runs a generation, turning a failure that stops it into a Stopped result. A report made while the
// company's name is not set carries the notice that says so.
GenerationResult runGuarded(const RunProgress& progress, const TzvConfig& preferences,
                            const std::function<void()>& generate);

} // namespace tavistra

/*
 * Runs the report windows with a generator of three steps and checks what they show, when they
 * appear and how they close. The window asks a factory for the generator and runs it, and each
 * step goes back to the window through the progress callback, whose false answer ends the run.
 * Messages, opened files and time go through fakes, so a test moves the clock by hand from the
 * hook called at each step. Where the window stays open after the run, a real timer presses its
 * button.
 */
#include "fakes.h"
#include "output/ui/reportprogress.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavistra {
namespace {

// A generator of three steps that records what the window showed at each of them.
class StepGenerator : public ReportGenerator {
public:
    explicit StepGenerator(TfrmReportProgress& window, std::function<void(int)> atStep = {})
        : m_window(window), m_atStep(std::move(atStep)) {}

    QString caption() const override { return "steps"; }
    GenerationResult run(const ProgressCallback& progress) override {
        for (int step = 1; step <= 3; ++step) {
            // The hook runs before the step is reported, so it sees the window as the previous
            // step left it.
            if (m_atStep)
                m_atStep(step);
            // False means the run was cancelled. The remaining steps are skipped, and neither
            // failure nor notice is looked at.
            if (!progress({QStringLiteral("Creating step %1...").arg(step), step, true}))
                return {GenerationResult::Outcome::Cancelled, {}, {}};
            shown << m_window.progressText() + "|" + QString::number(m_window.progressPosition());
        }
        // Looked at only after all three steps, so a failing run has already reported its
        // progress.
        if (failure)
            return {GenerationResult::Outcome::Stopped, "Images directory could not be found.", {}};
        return {GenerationResult::Outcome::Completed, {}, notice};
    }
    QString resultFile() const override { return "/tmp/report/index-1.html"; }
    void openResult(Desktop& desktop) const override { desktop.openFile(resultFile()); }

    QStringList shown;
    bool failure = false;
    QString notice;

private:
    TfrmReportProgress& m_window;
    std::function<void(int)> m_atStep;
};

class ReportProgressTest : public ::testing::Test {
protected:
    // Runs the window; `configure` adjusts the generator before it runs.
    bool generate(std::function<void(StepGenerator&)> configure = {}, std::function<void(int)> atStep = {}) {
        // The window calls this factory itself, so configure takes effect before the first step.
        return window.generate([&, configure, atStep]() -> std::unique_ptr<ReportGenerator> {
            auto generator = std::make_unique<StepGenerator>(window, atStep);
            if (configure)
                configure(*generator);
            return generator;
        });
    }

    // The fakes are declared before the window that is built from them, so they are destroyed
    // after it.
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    TfrmReportHTML window{prompter, desktop, pacer};
};

TEST_F(ReportProgressTest, AShortRunNeverShowsTheWindowNorWaitsAndOpensTheResult) {
    EXPECT_EQ(window.windowTitle(), "Generating HTML Report...");
    QStringList steps;
    bool everShown = false;
    ASSERT_TRUE(generate({}, [&](int) {
        steps << window.progressText();
        everShown = everShown || window.isVisible();
        // Three steps of 100 ms make 300 ms, which stays under the 500 ms after which the window
        // appears.
        pacer.clock = pacer.clock.addMSecs(100); // each step's work
    }));
    // The texts lag one step behind: the first is the window's own opening line, and step 3 is
    // missing because no hook runs after it.
    EXPECT_EQ(steps,
              QStringList({"Generating inspection report ...", "Creating step 1...", "Creating step 2..."}));
    EXPECT_FALSE(everShown);
    EXPECT_EQ(pacer.paused, 0) << "no pause of its own";
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls[0].target, QUrl::fromLocalFile("/tmp/report/index-1.html").toString());
}

TEST_F(ReportProgressTest, ALongRunShowsTheWindowFromHalfASecondWithEachStep) {
    QList<bool> visible;
    ASSERT_TRUE(generate({}, [&](int) {
        visible << window.isVisible();
        // Step 1 is reported at 400 ms, so the second hook still finds the window hidden. Step 2
        // is reported at 800 ms, past the 500 ms, so the third finds it shown.
        pacer.clock = pacer.clock.addMSecs(400);
    }));
    EXPECT_EQ(visible, (QList<bool>{false, false, true})) << "shown once the run took longer than 500 ms";
    EXPECT_GT(pacer.eventRounds, 0) << "a shown window paints and takes Cancel";
    EXPECT_EQ(pacer.paused, 0);
    EXPECT_FALSE(window.isVisible()) << "closed at the end";
}

TEST_F(ReportProgressTest, CancelStopsTheRunAndClosesWithCancel) {
    const bool completed = generate({}, [&](int step) {
        // The cancel comes before step 2 is reported, so that report is the one answered with
        // false and step 3 never starts.
        if (step == 2)
            window.cancelRun();
    });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(window.cancelled());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(desktop.calls.isEmpty()) << "nothing is opened after a cancel";
}

TEST_F(ReportProgressTest, AFailureIsShownAndTheWindowWaitsForCancel) {
    // Set up before generate, which does not return while the failed window waits. The timer fires
    // during that wait, and its click is what lets the call end.
    QTimer::singleShot(3000, &window, [&] {
        EXPECT_TRUE(window.isVisible());
        window.findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(generate([](StepGenerator& g) { g.failure = true; }));
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Images directory could not be found.");
    EXPECT_TRUE(desktop.calls.isEmpty());
}

TEST_F(ReportProgressTest, ACompletedRunsNoticeStaysOnTheLastLineUntilClosed) {
    QString lastLine;
    QTimer::singleShot(3000, &window, [&] {
        lastLine = window.progressText();
        // The button keeps its object name after the run and only its text changes to Close.
        auto* button = window.findChild<QPushButton*>("btnCancel");
        EXPECT_EQ(button->text(), "Close");
        button->click();
    });
    // True although the same button closed the window: the result tells how the run ended, not
    // which button was pressed.
    EXPECT_TRUE(generate([](StepGenerator& g) { g.notice = "No company name is set."; }));
    EXPECT_EQ(lastLine, "No company name is set.");
    EXPECT_EQ(desktop.calls.size(), 1) << "the report is opened all the same";
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// Stands outside the fixture, which builds the HTML window. That window's title is checked in the
// first test above.
TEST(ReportProgressWindows, CaptionsOfBothWindows) {
    test::FakePrompter prompter;
    test::FakeDesktop desktop;
    test::FakePacer pacer;
    EXPECT_EQ(TfrmReportRTF(prompter, desktop, pacer).windowTitle(), "Generating RTF Report...");
}

} // namespace
} // namespace tavistra

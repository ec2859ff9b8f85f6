/*
 * Keeps a run's text, bar position and cancel flag, hands each change to the callback, and turns
 * the way a generation ends into one result.
 */
#include "output/reportgenerator.h"

#include "store/companytexts.h"
#include "support/error.h"

namespace tavistra {

bool RunProgress::beginStep(const QString& text) {
    if (m_cancelled)
        return false;
    m_text = text;
    report(false);
    // Read again because the callback may have cancelled during this very report; the caller must
    // then skip the step's work.
    return !m_cancelled;
}

void RunProgress::showAndHold(const QString& text) {
    if (m_cancelled)
        return;
    m_text = text;
    report(true);
}

void RunProgress::advance(bool hold) {
    if (m_cancelled)
        return;
    ++m_position;
    report(hold);
}

void RunProgress::report(bool hold) {
    if (m_callback && !m_callback({m_text, m_position, hold}))
        m_cancelled = true;
}

GenerationResult runGuarded(const RunProgress& progress, const TzvConfig& preferences,
                            const std::function<void()>& generate) {
    try {
        generate();
    } catch (const Error& error) {
        return {GenerationResult::Outcome::Stopped, error.message(), {}};
    }
    // Comes after the catch, so an Error thrown once the run was cancelled still gives Stopped.
    if (progress.cancelled())
        return {GenerationResult::Outcome::Cancelled, {}, {}};
    return {GenerationResult::Outcome::Completed,
            {},
            CompanyTexts(preferences).hasCompanyName() ? QString() : kNoCompanyNameNotice};
}

} // namespace tavistra

#pragma once

// When the update checks on its own: once shortly after the start, every day or every week at the
// check time, or never. The caller runs a timer at the intervals given here and asks on every tick; the
// clock is looked at once a minute whatever the schedule, so that a schedule changed in Preferences
// takes effect without a restart ("at start" at the next start). Only a check goes to the network.

#include "update/updatesettings.h"

#include <QDateTime>

namespace tavistra {

class Pacer;

class UpdateSchedule {
public:
    static constexpr int kHousekeepingDelay = 250; // from the start to the housekeeping
    static constexpr int kTestInterval = 60000;    // between two looks at the clock (daily, weekly)

    struct Tick {
        bool check = false;   // run a check now
        int nextInterval = 0; // milliseconds to the next tick; 0: no further tick (inactive)
    };

    explicit UpdateSchedule(const Pacer& clock) : m_clock(clock) {}

    // After the start-up housekeeping: the interval to the first tick, 0 when none follows (inactive).
    int started(const TzvVantrel& settings);
    // A daily or weekly check is due when its moment passed since the previous tick, so that a late
    // timer neither skips nor repeats a check.
    Tick tick(const TzvVantrel& settings);
    // A check "when the program starts" waits for the first tick.
    bool startCheckPending() const { return m_startCheckPending; }

private:
    // The latest moment at or before `now` at which the schedule asks for a check.
    static QDateTime lastCheckMoment(const TzvVantrel& settings, const QDateTime& now);

    const Pacer& m_clock;
    QDateTime m_lastTick;
    bool m_startCheckPending = false;
};

} // namespace tavistra

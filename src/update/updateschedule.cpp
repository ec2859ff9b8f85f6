#include "update/updateschedule.h"

#include "support/pacer.h"

#include <utility>

namespace tavistra {

int UpdateSchedule::started(const TzvVantrel& settings) {
    m_lastTick = m_clock.now();
    m_startCheckPending = settings.Schedule == TvrSchedule::schStart;
    if (!settings.Active)
        return 0;
    return m_startCheckPending ? settings.autoCheckDelay() : kTestInterval;
}

UpdateSchedule::Tick UpdateSchedule::tick(const TzvVantrel& settings) {
    const QDateTime now = m_clock.now();
    const QDateTime previous = std::exchange(m_lastTick, now);
    if (!settings.Active)
        return {};
    switch (settings.Schedule) {
    case TvrSchedule::schStart:
        return {std::exchange(m_startCheckPending, false), kTestInterval};
    case TvrSchedule::schDay:
    case TvrSchedule::schWeek:
        return {lastCheckMoment(settings, now) > previous, kTestInterval};
    case TvrSchedule::schNone:
        break;
    }
    return {false, kTestInterval};
}

QDateTime UpdateSchedule::lastCheckMoment(const TzvVantrel& settings, const QDateTime& now) {
    const QTime time = settings.checkTimeOfDay();
    // Qt counts Monday as 1 and Sunday as 7; the schedule's days start with Sunday.
    const int weekday = settings.CheckDay == TvrDay::Sunday ? 7 : static_cast<int>(settings.CheckDay);
    for (int back = 0; back <= 7; ++back) {
        const QDate day = now.date().addDays(-back);
        const QDateTime moment(day, time);
        if (moment > now)
            continue;
        if (settings.Schedule == TvrSchedule::schDay || day.dayOfWeek() == weekday)
            return moment;
    }
    return {};
}

} // namespace tavistra

// When the update checks on its own, with the clock set by the test.
#include "fakes.h"
#include "store/mainvalues.h"
#include "update/updateschedule.h"

#include <gtest/gtest.h>

using namespace tavistra;
using namespace tavistra::test;

namespace {

// One timer tick: what the clock shows and whether a check is expected then.
struct Step {
    QDateTime at;
    bool check;
};

// The format wants 24-hour times with seconds, such as 1:59:30 or 14:30:10; other text would give
// an invalid time.
QDateTime at(int day, const char* time) {
    // March 2026: the 1st is a Sunday, the 2nd a Monday.
    return QDateTime(QDate(2026, 3, day), QTime::fromString(QString::fromLatin1(time), "H:mm:ss"));
}

struct Case {
    const char* name;
    TvrSchedule schedule;
    TvrDay day;
    const char* checkTime;
    QDateTime start;
    int firstInterval;
    std::vector<Step> ticks;
};

// Ticks rarely hit the check time exactly, so what counts is that it was passed since the last
// look at the clock. In the first daily case 1:59:30 is too early, 2:00:30 checks and 2:01:30
// finds nothing new. The next day the step from 1:59:50 to 2:01:10 skips the whole minute and
// still checks once.
TEST(UpdateScheduleTest, ChecksAtTheMomentsTheScheduleNames) {
    const Case cases[] = {
        {"never",
         TvrSchedule::schNone,
         TvrDay::Sunday,
         "2:00:00 AM",
         at(2, "1:59:30"),
         60000,
         {{at(2, "2:00:30"), false}, {at(3, "2:00:30"), false}}},
        {"daily, a check in the minute of the check time and again the next day",
         TvrSchedule::schDay,
         TvrDay::Sunday,
         "2:00:00 AM",
         at(2, "1:58:30"),
         60000,
         {{at(2, "1:59:30"), false},
          {at(2, "2:00:30"), true},
          {at(2, "2:01:30"), false},
          {at(3, "1:59:50"), false},
          {at(3, "2:01:10"), true}, // a late timer that skipped the minute still checks, once
          {at(3, "2:02:10"), false}}},
        {"daily at a time typed in 24 hours",
         TvrSchedule::schDay,
         TvrDay::Sunday,
         "14:30",
         at(2, "14:29:10"),
         60000,
         {{at(2, "14:30:10"), true}, {at(2, "14:31:10"), false}}},
        {"weekly on Wednesday",
         TvrSchedule::schWeek,
         TvrDay::Wednesday,
         "2:00:00 AM",
         at(2, "1:59:40"),
         60000,
         {{at(2, "2:00:40"), false},
          {at(4, "1:59:40"), false},
          {at(4, "2:00:40"), true},
          {at(5, "2:00:40"), false}}},
        {"weekly on Sunday",
         TvrSchedule::schWeek,
         TvrDay::Sunday,
         "2:00:00 AM",
         at(7, "23:59:30"),
         60000,
         {{at(8, "2:00:30"), true}}},
    };
    // For weekly schedules the day of the tick decides, not that of the start: the last case
    // starts on Saturday the 7th at 23:59:30 and checks on Sunday the 8th at 2:00:30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TzvVantrel settings;
        settings.Schedule = c.schedule;
        settings.CheckDay = c.day;
        settings.setCheckTime(c.checkTime);
        FakePacer clock;
        // Set before started is called, so the schedule begins at the case's own start time.
        clock.clock = c.start;
        UpdateSchedule schedule(clock);
        EXPECT_EQ(schedule.started(settings), c.firstInterval);
        for (const Step& step : c.ticks) {
            clock.clock = step.at;
            const UpdateSchedule::Tick tick = schedule.tick(settings);
            EXPECT_EQ(tick.check, step.check) << step.at.toString().toStdString();
            // The interval stays at one minute whether or not a check was due, so ticks go on even
            // under schNone.
            EXPECT_EQ(tick.nextInterval, 60000);
        }
    }
}

TEST(UpdateScheduleTest, AtStartChecksOnceAfterTheDelayAndInactiveNever) {
    FakePacer clock;
    TzvVantrel settings;
    settings.Schedule = TvrSchedule::schStart;
    settings.setAutoCheckDelay(500);
    UpdateSchedule schedule(clock);
    // The delay of 500 gives a first interval of 1000, so the check at start comes no sooner than
    // that.
    EXPECT_EQ(schedule.started(settings), 1000);
    EXPECT_TRUE(schedule.tick(settings).check);
    EXPECT_FALSE(schedule.tick(settings).check); // once per start
    UpdateSchedule later(clock);
    settings.Schedule = TvrSchedule::schNone;
    // Whether a check at start is pending is settled by this call, here under schNone. Choosing
    // schStart afterwards does not bring one up.
    later.started(settings);
    settings.Schedule = TvrSchedule::schStart; // chosen while the program runs: from the next start
    EXPECT_FALSE(later.tick(settings).check);

    settings.Active = false;
    // While inactive, both calls give 0 instead of an interval, even for a schedule that had been
    // running.
    EXPECT_EQ(schedule.started(settings), 0);
    EXPECT_EQ(schedule.tick(settings).nextInterval, 0);
    settings.Active = true;
    settings.Schedule = TvrSchedule::schDay;
    settings.setCheckTime("25:00:00"); // no time of day: 2:00:00 AM
    EXPECT_EQ(settings.checkTimeOfDay(), QTime(2, 0));
}

// What Preferences keeps among the main window's values is what the update runs with; a new user's
// values leave the program's own settings as they are.
TEST(UpdateScheduleTest, StoredSettingsReachTheUpdate) {
    TzvWinRestore main;
    setupMainWindowValues(main);
    TzvVantrel settings = TzvVantrel::forProgram();
    // The first pass uses the values as setupMainWindowValues leaves them, with nothing chosen by
    // a user. The location is empty because no address is stored yet.
    applyStoredSettings(settings, main.AppValues);
    EXPECT_EQ(settings.Schedule, TvrSchedule::schNone);
    EXPECT_EQ(settings.AccessType, TvrAccessType::atPreconfig);
    EXPECT_EQ(settings.ProxyBypass, "127.0.0.1,");
    EXPECT_EQ(settings.checkTimeOfDay(), QTime(2, 0));
    EXPECT_FALSE(settings.CreateBackup);
    EXPECT_EQ(storedUpdateLocation(main.AppValues), "");

    TAppValues& values = main.AppValues;
    // The blanks at both ends are deliberate: storedUpdateLocation has to return the address
    // without them.
    values.setValue("UpdateURL", " https://updates.example.org/ ");
    // Choices are stored as numbers: Schedule 2 becomes schWeek, CheckDay 3 Wednesday and
    // AccessType 2 atUseProxy. Reordering those enumerations would change the meaning of settings
    // already saved.
    values.setValue("Schedule", 2);
    values.setValue("CheckDay", 3);
    values.setValue("CheckTime", "3:30:00 PM");
    values.setValue("AccessType", 2);
    values.setValue("ProxyServer", "proxy.example.org");
    values.setValue("ProxyPort", 3128);
    values.setValue("ProxyPassword", "pr0xy-pw");
    values.setValue("CreateBackup", true);
    // Applied to the same settings object as before, so stored values have to replace those of the
    // first pass.
    applyStoredSettings(settings, values);
    EXPECT_EQ(storedUpdateLocation(values), "https://updates.example.org/");
    EXPECT_EQ(settings.Schedule, TvrSchedule::schWeek);
    EXPECT_EQ(settings.CheckDay, TvrDay::Wednesday);
    EXPECT_EQ(settings.checkTimeOfDay(), QTime(15, 30));
    EXPECT_EQ(settings.AccessType, TvrAccessType::atUseProxy);
    EXPECT_EQ(settings.ProxyServer, "proxy.example.org");
    EXPECT_EQ(settings.ProxyPort, 3128);
    EXPECT_EQ(settings.ProxyPassword, "pr0xy-pw");
    EXPECT_TRUE(settings.CreateBackup);

    // No schedule has the number 17. It sets schNone and does not leave the schWeek of the
    // previous pass, so a damaged value turns automatic checks off.
    values.setValue("Schedule", 17); // a hand-edited settings file
    applyStoredSettings(settings, values);
    EXPECT_EQ(settings.Schedule, TvrSchedule::schNone);
}

} // namespace

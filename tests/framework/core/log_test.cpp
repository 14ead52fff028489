/*
 * Checks the text and the channel of log lines, and the calendar arithmetic of the date type whose
 * clock supplies their time. Each log test opens a capture before it logs and then reads the lines
 * back in order. Tests that override the clock or the level also hold a global-state object for
 * their whole scope, since both settings are static.
 */
#include "framework/core/log.h"

#include <gtest/gtest.h>

#include "runtime/core/date_time.h"
#include "support/global_state.h"
#include "support/log_capture.h"

using Kestu::Log;
using testing_support::LogCapture;

namespace {
using LevelGuard = testing_support::GlobalState;
}  // namespace

// The time 13:07:05.042 is printed as 7:5:42, that is minute, second and millisecond, with no hour
// and no leading zeros.
TEST(Log, PrefixHasNoZeroPadding) {
    LevelGuard guard;
    rt::Clock::SetOverride(rt::DateTime(2026, 1, 2, 13, 7, 5, 42));
    LogCapture cap;
    Log::Trace("hello");
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].text, "[KAVOTT] [7:5:42 - TRACE] hello");
    EXPECT_EQ(cap.Lines()[0].channel, rt::LogChannel::Info);
}

// At level Warn the first two calls are dropped, so index 0 is the warning, 1 the error and 2 the
// fatal line. Fatal shares the Error channel, and its label tells the two apart.
TEST(Log, LevelFiltersAndChannels) {
    LevelGuard guard;
    Log::SetLevel(Log::Level::Warn);
    LogCapture cap;
    Log::Trace("t");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    Log::Fatal("f");
    ASSERT_EQ(cap.Lines().size(), 3u);
    EXPECT_NE(cap.Lines()[0].text.find(" - WARN] w"), std::string::npos);
    EXPECT_EQ(cap.Lines()[0].channel, rt::LogChannel::Warning);
    EXPECT_EQ(cap.Lines()[1].channel, rt::LogChannel::Error);
    EXPECT_NE(cap.Lines()[2].text.find(" - FATAL] f"), std::string::npos);
    EXPECT_EQ(cap.Lines()[2].channel, rt::LogChannel::Error);
}

// The argument is accepted but the placeholder stays in the text as written.
TEST(Log, MessageIsNotFormatted) {
    LogCapture cap;
    Log::Info("value {0}", {std::any(3)});
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].text.find("] value {0}"), std::string::npos);
}

// Weekdays count Monday as 1. The dates cover the calendar's first day, a leap day in a century
// year, and the March after a February without one: 2000 is a leap year, 2100 is not.
TEST(DateTime, CalendarRoundTrip) {
    const struct { int y, mo, d, h, mi, s, ms, dow; } cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1},
        {2000, 2, 29, 23, 59, 59, 999, 2},
        {2026, 12, 23, 20, 1, 15, 7, 3},
        {2100, 3, 1, 0, 0, 0, 0, 1},
    };
    for (auto c : cases) {
        rt::DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
    }
    // One added day carries through the month into the year.
    EXPECT_EQ(rt::DateTime(2024, 12, 31).AddDays(1), rt::DateTime(2025, 1, 1));
}

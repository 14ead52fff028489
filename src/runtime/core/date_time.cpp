/*
 * Converts between calendar fields and ticks, and supplies the current time. The constructor and
 * Split are inverses built on the same day counts, and the date getters go through Split. Clock
 * reads the system time unless an override is set, which is held as local time and shared by the
 * whole process.
 */
#include "runtime/core/date_time.h"

#include <chrono>
#include <ctime>

namespace rt {
namespace {
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_DAYS = 719'162;

// Counts 365 days a year plus the leap days of the years before. For 2001, y is 2000: 730000 + 500
// - 20 + 5 = 730485.
int64_t DaysBeforeYear(int year) {
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

std::optional<DateTime>& FixedNow() {
    static std::optional<DateTime> o;
    return o;
}

DateTime FromTimePoint(std::chrono::system_clock::time_point tp, bool local) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    if (local) localtime_r(&secs, &tm); else gmtime_r(&secs, &tm);
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                    static_cast<int>(ms % 1000));
}
}  // namespace

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Out-of-range months have no days, which also keeps the table index valid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Fields aren't range-checked; the excess carries over, so 31 April becomes 1 May.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    days += day - 1;
    m_ticks = days * TICKS_PER_DAY + ((hour * 60LL + minute) * 60 + second) * TICKS_PER_SECOND +
              millisecond * TICKS_PER_MILLISECOND;
}

void DateTime::Split(int& year, int& month, int& day) const {
    int64_t days = m_ticks / TICKS_PER_DAY;
    // No year is longer than 366 days, so this guess is never too late and the loop only steps
    // forward. For 1 January 2024, 738885 / 366 + 1 gives 2019, and five steps reach 2024.
    int y = static_cast<int>(days / 366) + 1;
    while (DaysBeforeYear(y + 1) <= days) ++y;
    days -= DaysBeforeYear(y);
    int m = 1;
    while (days >= DaysInMonth(y, m)) days -= DaysInMonth(y, m++);
    year = y;
    month = m;
    day = static_cast<int>(days) + 1;
}

int DateTime::Year() const { int y, m, d; Split(y, m, d); return y; }
int DateTime::Month() const { int y, m, d; Split(y, m, d); return m; }
int DateTime::Day() const { int y, m, d; Split(y, m, d); return d; }
int DateTime::DayOfYear() const {
    return static_cast<int>(m_ticks / TICKS_PER_DAY - DaysBeforeYear(Year())) + 1;
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const { return static_cast<int>((m_ticks / TICKS_PER_DAY + 1) % 7); }

DateTime Clock::Now() {
    if (FixedNow()) return *FixedNow();
    return FromTimePoint(std::chrono::system_clock::now(), true);
}

DateTime Clock::UtcNow() {
    if (FixedNow()) {
        const auto now = std::chrono::system_clock::now();
        // Both conversions use the same instant, so their difference is purely the zone's present
        // offset. At two hours ahead of UTC it is 72,000,000,000 ticks, taken off the fixed local
        // time.
        const int64_t offset = FromTimePoint(now, true).Ticks() - FromTimePoint(now, false).Ticks();
        return FixedNow()->AddTicks(-offset);
    }
    return FromTimePoint(std::chrono::system_clock::now(), false);
}

void Clock::SetOverride(std::optional<DateTime> local) { FixedNow() = local; }
std::optional<DateTime> Clock::Override() { return FixedNow(); }

static_assert(UNIX_EPOCH_DAYS > 0);

}  // namespace rt

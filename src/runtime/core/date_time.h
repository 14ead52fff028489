#pragma once
#include <cstdint>
#include <optional>

namespace rt {

// A calendar time with the .NET model: ticks of 100 ns since 0001-01-01 00:00, no zone attached.
class DateTime {
public:
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 864'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : m_ticks(ticks) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    int64_t Ticks() const { return m_ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    int DayOfWeek() const;  // 0 = Sunday
    int Hour() const { return static_cast<int>((m_ticks / (TICKS_PER_SECOND * 3600)) % 24); }
    int Minute() const { return static_cast<int>((m_ticks / (TICKS_PER_SECOND * 60)) % 60); }
    int Second() const { return static_cast<int>((m_ticks / TICKS_PER_SECOND) % 60); }
    int Millisecond() const { return static_cast<int>((m_ticks / TICKS_PER_MILLISECOND) % 1000); }
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TICKS_PER_DAY); }

    DateTime AddDays(double days) const { return AddTicks(static_cast<int64_t>(days * TICKS_PER_DAY)); }
    DateTime AddSeconds(double s) const { return AddTicks(static_cast<int64_t>(s * TICKS_PER_SECOND)); }
    DateTime AddTicks(int64_t t) const { return DateTime(m_ticks + t); }
    // Whole and fractional seconds from other to this.
    double SecondsSince(DateTime other) const {
        return static_cast<double>(m_ticks - other.m_ticks) / TICKS_PER_SECOND;
    }

    static bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
    static int DaysInMonth(int year, int month);

    auto operator<=>(const DateTime&) const = default;

private:
    void Split(int& year, int& month, int& day) const;
    int64_t m_ticks = 0;
};

// The platform clock. Everything that needs the time of day asks here, so tests can set it.
class Clock {
public:
    static DateTime Now();     // local time
    static DateTime UtcNow();
    // Fixes the local time (and UTC at the same offset) until cleared with nullopt.
    static void SetOverride(std::optional<DateTime> local);
    static std::optional<DateTime> Override();
};

}  // namespace rt

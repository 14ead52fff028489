#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/date_time.h"
#include "runtime/text/number_format_info.h"

namespace rt {

// A culture's formatting data and string comparison, read from ICU once and kept for the run.
// Cultures are looked up by name ("en-US", "de_DE", "ko") and never destroyed, so references stay valid.
class Culture {
public:
    ~Culture();
    Culture(const Culture&) = delete;
    Culture& operator=(const Culture&) = delete;

    // Fixed data independent of any locale, as .NET's invariant culture.
    static const Culture& Invariant();
    // The culture formatting uses when none is given; the invariant one until SetCurrent.
    static const Culture& Current();
    // False (and a warning) for a name ICU has no data for; the current culture is then unchanged.
    static bool SetCurrent(std::string_view name);
    // Null for a name ICU has no data for.
    static const Culture* Find(std::string_view name);

    // "en-US"; empty for the invariant culture.
    const std::string& Name() const { return m_name; }
    const NumberFormatInfo& Numbers() const { return m_numbers; }

    // Appends date as a .NET date format: the standard letters d D f F g G t T s u o M Y, or a
    // custom pattern ("yyyy-MM-dd", "dddd, MMMM d"). Empty format is "G". False for an unknown letter.
    bool AppendDate(std::string& out, DateTime date, std::string_view format) const;
    // The long date text ("Monday, June 15, 2009").
    std::string LongDate(DateTime date) const;

    // Culture-aware order of two UTF-8 texts: negative, zero or positive.
    int Compare(std::string_view a, std::string_view b) const;

private:
    struct Impl;
    explicit Culture(std::string name);

    std::string m_name;
    NumberFormatInfo m_numbers;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace rt

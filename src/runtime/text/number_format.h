#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text/number_format_info.h"

namespace rt {

// Numbers written with the .NET standard ("N0", "P1", "X8", ...) and custom ("#,##0.00;(0)")
// numeric format strings. Each call appends to out and answers false, leaving out as it was, for a
// format .NET rejects (an unknown standard letter, "R" or "D" of the wrong type, a precision above 99).
//
// Floating point follows .NET Core 3.0 and later: the default and "R"/"G" give the shortest text
// that reads back as the same value; standard formats with a precision round the exact binary value;
// custom formats round from 15 significant digits (7 for float). A value exactly halfway rounds away
// from zero. A negative value that shows as zero is written without its sign.
class NumberFormat {
public:
    static bool Append(std::string& out, int32_t value, std::string_view format, const NumberFormatInfo& info);
    static bool Append(std::string& out, int64_t value, std::string_view format, const NumberFormatInfo& info);
    static bool Append(std::string& out, uint32_t value, std::string_view format, const NumberFormatInfo& info);
    static bool Append(std::string& out, uint64_t value, std::string_view format, const NumberFormatInfo& info);
    static bool Append(std::string& out, double value, std::string_view format, const NumberFormatInfo& info);
    static bool Append(std::string& out, float value, std::string_view format, const NumberFormatInfo& info);

    static constexpr int MAX_PRECISION = 99;
};

}  // namespace rt

/*
 * Turns table cells into numbers strictly, logging a cell that is not wholly a number with its row
 * and column. The ParseColumn overloads share one template, which works on the trimmed text and
 * returns false on failure.
 */
#include "framework/tables/column_parse.h"

#include <charconv>
#include <cmath>
#include <string>

#include "framework/core/log.h"

namespace Kestu::Table {
namespace {
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars does not accept a leading plus. Only one is removed, so "++5" still fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

template <class T>
bool Parse(std::string_view text, T& out, std::string_view id, std::string_view column) {
    const std::string_view s = Trimmed(text);
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "1.5" read as an integer stops at the point and fails.
    // 3000000000 fails for int32_t as out of range.
    bool ok = ec == std::errc() && end == s.data() + s.size() && !s.empty();
    // from_chars accepts "inf" and "nan" for floating-point types, so they are turned away here.
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok) {
        Log::Error("Row " + std::string(id) + ": column \"" + std::string(column) + "\" is not a number: \"" +
                   std::string(text) + "\"");
        return false;
    }
    // Written only on success, so the caller's earlier value survives a bad cell.
    out = value;
    return true;
}
}  // namespace

bool ParseColumn(std::string_view text, int32_t& out, std::string_view id, std::string_view column) {
    return Parse(text, out, id, column);
}
bool ParseColumn(std::string_view text, double& out, std::string_view id, std::string_view column) {
    return Parse(text, out, id, column);
}
bool ParseColumn(std::string_view text, float& out, std::string_view id, std::string_view column) {
    return Parse(text, out, id, column);
}

}  // namespace Kestu::Table

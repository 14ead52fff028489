/*
 * Cuts comma-separated text into fields and reads a field as a decimal integer; the fields are
 * views into the caller's text, which must outlive them.
 */
#include "game/board/level_text.h"

#include <charconv>

namespace Combyx {

std::vector<std::string_view> LevelText::Split(std::string_view entry) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = entry.find(',', start);
        if (comma == std::string_view::npos) {
            // What follows the last comma is a field even when empty: "4,,7," gives "4", "", "7"
            // and "".
            fields.push_back(entry.substr(start));
            return fields;
        }
        fields.push_back(entry.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<int32_t> LevelText::ToInt(std::string_view field) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!field.empty() && blank(field.front())) field.remove_prefix(1);
    while (!field.empty() && blank(field.back())) field.remove_suffix(1);
    // from_chars accepts a minus sign but no plus.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // A value beyond int32_t sets ec; stopping early means leftover characters, so "12x" gives
    // nullopt, not 12.
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

}  // namespace Combyx

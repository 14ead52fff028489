#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Combyx {

// Field splitting of the level file's comma-separated entries.
class LevelText {
public:
    static std::vector<std::string_view> Split(std::string_view entry);
    // A decimal integer with an optional sign, blanks around it allowed; none when out of range
    // or not a number.
    static std::optional<int32_t> ToInt(std::string_view field);
};

}  // namespace Combyx

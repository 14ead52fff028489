#pragma once
#include <cstdint>
#include <string_view>

namespace Kestu::Table {

// Number columns of a row. A text that is not a number is logged, naming the row and column, and
// leaves the value as it was.
bool ParseColumn(std::string_view text, int32_t& out, std::string_view id, std::string_view column);
bool ParseColumn(std::string_view text, double& out, std::string_view id, std::string_view column);
bool ParseColumn(std::string_view text, float& out, std::string_view id, std::string_view column);

}  // namespace Kestu::Table

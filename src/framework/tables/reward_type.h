/*
 * Lists the reward kinds and the names by which table cells and the type registry refer to them,
 * through one shared EnumMembers() list.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Kestu::Table {

enum class RewardType : int32_t { Unknown = 0, GamePoint = 1, Item = 2 };

constexpr auto EnumMembers(RewardType) {
    using P = std::pair<std::string_view, RewardType>;
    return std::array{P{"Unknown", RewardType::Unknown}, P{"GamePoint", RewardType::GamePoint},
                      P{"Item", RewardType::Item}};
}

}  // namespace Kestu::Table

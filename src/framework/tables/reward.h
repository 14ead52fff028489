#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/tables/reward_type.h"

namespace rt {
struct Sprite;
}

namespace Kestu::Table {

// One grant to the player: so many game points (hint points), or an item.
class Reward {
public:
    Reward() = default;
    Reward(RewardType type, std::string value, int32_t count) : m_type(type), m_value(std::move(value)), m_count(count) {}
    // The type as authored in a table ("GamePoint", any case); an unknown name is logged and Unknown.
    Reward(std::string_view typeText, std::string value, int32_t count);

    RewardType m_type = RewardType::Unknown;
    std::string m_value;  // the item's identifier; carried, not read
    int32_t m_count = 0;

    // Game points show the "gamepoint" icon of the Icon category; other kinds have none.
    std::shared_ptr<const rt::Sprite> Icon() const;
    // Empty for game points (the screens name them), "Unknown" otherwise.
    std::string Name() const;
    std::string Desc() const { return Name(); }

    bool operator==(const Reward&) const = default;
};

}  // namespace Kestu::Table

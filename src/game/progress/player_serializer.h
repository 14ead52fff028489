#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/player.h"

namespace Combyx {

// The stored form of the player record: the standard binary object graph of Player, its level
// list and levels, in the whole buffer of the growable memory stream it was written to, as Base64.
class PlayerSerializer {
public:
    // Levels past this are left out when a level list is repaired: level files are numbered with
    // four digits, and filling the gap up to a damaged entry's level of two billion would take all
    // memory (and open every level).
    static constexpr int32_t MAX_REPAIRED_LEVEL = 9'999;

    static std::vector<uint8_t> Serialize(const Player& player);
    // nullopt and a message when the bytes are not a player record this game can use: not a
    // graph, a root of another class, or a level list that breaks its rule (a null entry within
    // the count, or entry k whose level is not k + 1). With `repaired`, a readable list that
    // breaks the rule is put in order instead and *repaired says what was mended (untouched
    // when the list was in order).
    static std::optional<Player> Deserialize(std::span<const uint8_t> bytes, std::string& error,
                                             std::string* repaired = nullptr);

    static std::string ToBase64(const Player& player);
    static std::optional<Player> FromBase64(std::string_view text, std::string& error, std::string* repaired = nullptr);
};

}  // namespace Combyx

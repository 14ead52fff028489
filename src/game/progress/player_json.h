#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/progress/player.h"

namespace Combyx {

// The player record as readable JSON for the save tool. It carries everything the stored form
// does (library name, the list's type name, capacity and change counter), so a record turned into
// JSON and back gives the very same stored text.
class PlayerJson {
public:
    // Deeper texts are refused before they are parsed.
    static constexpr size_t RECORD_DEPTH_LIMIT = 8;

    static std::string ToJson(const Player& player);
    // nullopt and a message when the text is not such a record (missing or mistyped fields,
    // numbers out of range, level entries out of order).
    static std::optional<Player> FromJson(std::string_view text, std::string& error);
};

}  // namespace Combyx

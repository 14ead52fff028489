/*
 * Converts a level's cell entries between text and Cell, with Parse and Format sharing one field
 * order.
 */
#include "game/board/cell.h"

#include "game/board/level_text.h"

namespace Combyx {

std::optional<Cell> Cell::Parse(std::string_view data) {
    const auto fields = LevelText::Split(data);
    if (fields.size() < 4) return std::nullopt;
    int32_t v[4];
    for (int i = 0; i < 4; ++i) {
        const auto n = LevelText::ToInt(fields[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    // The type number is cast without a range check, so an unknown kind still parses; LevelChecker
    // reports it later.
    return Cell(v[0], static_cast<TileType>(v[1]), v[2], v[3]);
}

std::string Cell::Format() const {
    return std::to_string(id) + ',' + std::to_string(static_cast<int32_t>(Type)) + ',' +
           std::to_string(col) + ',' + std::to_string(row);
}

}  // namespace Combyx

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "game/board/tile_type.h"

namespace Combyx {

// One entry of a level's cell list: "id,type,col,row".
struct Cell {
    int32_t id = 0;   // piece id (Normal, Extra) or stone look (Stone)
    int32_t col = 0;
    int32_t row = 0;
    TileType Type = TileType::None;

    Cell() = default;
    Cell(int32_t id_, TileType type, int32_t col_, int32_t row_) : id(id_), col(col_), row(row_), Type(type) {}

    // Four or more comma-separated decimal integers (fields after the fourth are ignored);
    // anything else answers none.
    static std::optional<Cell> Parse(std::string_view data);
    // The file form, "id,type,col,row".
    std::string Format() const;

    glm::vec2 Position() const { return {static_cast<float>(col), static_cast<float>(row)}; }
    bool IsNormal() const { return Type == TileType::Normal; }
    bool IsStone() const { return Type == TileType::Stone; }
    bool IsExtra() const { return Type == TileType::Extra; }

    bool operator==(const Cell&) const = default;
};

}  // namespace Combyx

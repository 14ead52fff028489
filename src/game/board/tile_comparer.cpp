/*
 * Ranks tiles by the sum of their board coordinates, so tiles on one diagonal tie: (1, 2) and (3,
 * 0) both give 3.
 */
#include "game/board/tile_comparer.h"

#include "game/board/tile.h"

namespace Combyx {

double TileComparer::F(const Tile& a) {
    const glm::vec2 p = a.BoardPosition();
    return static_cast<double>(p.x + p.y);
}

int TileComparer::Compare(const Tile& x, const Tile& y) {
    const float a = x.BoardPosition().x + x.BoardPosition().y;
    const float b = y.BoardPosition().x + y.BoardPosition().y;
    if (a < b) return -1;
    return a == b ? 0 : 1;
}

}  // namespace Combyx

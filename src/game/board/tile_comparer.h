#pragma once

namespace Combyx {

class Tile;

// Orders tiles by column + row of their board position (the completion wave's order).
class TileComparer {
public:
    static double F(const Tile& a);
    // −1, 0 or +1.
    static int Compare(const Tile& x, const Tile& y);
};

}  // namespace Combyx

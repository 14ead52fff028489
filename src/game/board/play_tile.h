#pragma once
#include "game/board/tile.h"

namespace Combyx {

// The tile of the play board; plays exactly like the base tile.
class PlayTile : public Tile {
public:
    RT_COMPONENT(PlayTile);
};

}  // namespace Combyx

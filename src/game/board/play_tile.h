#pragma once
#include <memory>
#include <string>

#include "game/board/tile.h"

namespace Combyx {

// The tile of the play board; plays exactly like the base tile.
class PlayTile : public Tile {
public:
    std::unique_ptr<rt::Component> Clone() const override;
    std::string TypeName() const override { return "Combyx.PlayTile"; }
};

}  // namespace Combyx

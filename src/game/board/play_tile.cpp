#include "game/board/play_tile.h"

namespace Combyx {

std::unique_ptr<rt::Component> PlayTile::Clone() const {
    auto c = std::make_unique<PlayTile>();
    c->m_guideSize = m_guideSize;
    return c;
}

}  // namespace Combyx

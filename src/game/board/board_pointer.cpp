/*
 * Tests a world point against tile shapes and keeps the tile that took the press, so later drags
 * and the release go to it without another hit test. Down stores what Pick finds, Move reads it
 * and Up clears it; Move and Up do nothing while no tile is held.
 */
#include "game/board/board_pointer.h"

#include <cmath>

#include "game/board/board.h"
#include "game/board/board_image.h"
#include "game/board/piece.h"
#include "game/board/tile.h"
#include "runtime/core/game_object.h"

namespace Combyx {

bool BoardPointer::Hits(const Tile& tile, const glm::vec3& world) {
    if (!tile.gameObject().ActiveInHierarchy()) return false;
    const BoardImage* img = tile.gameObject().GetComponent<BoardImage>();
    if (img && !img->m_raycastTarget) return false;
    const glm::vec3 p = tile.transform().InverseTransformPoint(world);
    if (const auto guide = tile.GuideSize())
        return std::abs(p.x) <= guide->x / 2.0f && std::abs(p.y) <= guide->y / 2.0f;
    // Flat-topped hexagon of the tile's width.
    const float r = tile.DefaultSize().x / 2.0f;
    const float ax = std::abs(p.x), ay = std::abs(p.y);
    // With r = 42 the flat edges lie at |y| = 36.37 and the slanted ones cross the x axis at 42.
    // The absolute values fold the hexagon into one quadrant, so one slanted edge stands for all
    // four.
    return ay <= r * 0.8660254f && ax * 0.8660254f + ay * 0.5f <= r * 0.8660254f;
}

Tile* BoardPointer::Pick(const glm::vec3& world) const {
    const auto& pieces = m_board->Pieces();
    // Later pieces are drawn over earlier ones.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        for (Tile* t : (*it)->m_tileList)
            if (Hits(*t, world)) return t;
    return nullptr;
}

bool BoardPointer::Down(const glm::vec3& world, glm::vec2 screen) {
    m_pressed = Pick(world);
    if (m_pressed) m_pressed->OnPointerDown({screen, world});
    return m_pressed != nullptr;
}

void BoardPointer::Move(const glm::vec3& world, glm::vec2 screen) {
    if (m_pressed) m_pressed->OnDrag({screen, world});
}

void BoardPointer::Up(const glm::vec3& world, glm::vec2 screen) {
    if (!m_pressed) return;
    Tile* t = m_pressed;
    // Cleared before the call, so IsPressed already answers false inside the tile's handler.
    m_pressed = nullptr;
    t->OnPointerUp({screen, world});
}

}  // namespace Combyx

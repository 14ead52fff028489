#include "game/board/tile.h"

#include <algorithm>

#include "game/board/board_image.h"
#include "game/board/board_palette.h"
#include "game/board/piece.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"

namespace Combyx {

std::unique_ptr<rt::Component> Tile::Clone() const {
    auto c = std::make_unique<Tile>();
    c->m_guideSize = m_guideSize;
    return c;
}

void Tile::Awake() {
    if (!m_image) m_image = GetComponent<BoardImage>();
    if (m_image) {
        m_defaultSize = m_image->m_size;
        m_defaultOpacity = m_image->m_color.a;
    }
    m_currentGuide = m_guideSize;
}

glm::vec3 Tile::Position() const { return transform().Position(); }

void Tile::Initialize(Board* board) {
    m_isCovered = false;
    m_board = board;
}

void Tile::SetSlotPosition(glm::vec2 position) { m_slotPosition = position; }

void Tile::SetSlotPosition(int32_t col, int32_t row) {
    SetSlotPosition(glm::vec2(static_cast<float>(col), static_cast<float>(row)));
}

void Tile::SetTileType(TileType type, int32_t id) {
    m_type = type;
    m_id = id;
    if (type != TileType::None && m_image) m_image->m_color = BoardPalette::BlockColor(id);
}

void Tile::ExtendGuide(bool extend) {
    if (!m_guideSize) return;
    m_currentGuide = extend ? *m_guideSize * 2.0f : *m_guideSize;
}

void Tile::Alpha(float alpha) {
    if (m_image) m_image->m_color.a = alpha;
}

void Tile::FadeTo(float alpha, float duration) {
    if (!m_image) return;
    const float end = std::min(alpha, m_defaultOpacity);
    BoardImage* image = m_image;
    rt::Tweens::To<float>(
        &gameObject(), [image] { return image->m_color.a; }, [image](float a) { image->m_color.a = a; }, end,
        duration);
}

void Tile::SetColor(const glm::vec4& color) {
    if (m_image) m_image->m_color = color;
}

glm::vec4 Tile::Color() const { return m_image ? m_image->m_color : glm::vec4(1.0f); }

void Tile::OnPointerDown(const BoardPointerEvent& event) {
    if (m_piece) m_piece->OnPointerDown(event);
}

void Tile::OnDrag(const BoardPointerEvent& event) {
    if (m_piece) m_piece->OnDrag(event);
}

void Tile::OnPointerUp(const BoardPointerEvent& event) {
    if (m_piece) m_piece->OnEndDrag(event);
}

void Tile::OnInactiveResuable() {
    // A tween must never finish on a tile that is already serving another level.
    rt::Tweens::KillAll(&gameObject(), false);
    m_piece = nullptr;
    m_board = nullptr;
    m_isCovered = false;
    m_currentGuide = m_guideSize;
    if (m_image) {
        m_image->m_size = m_defaultSize;
        m_image->m_color.a = m_defaultOpacity;
    }
}

}  // namespace Combyx

/*
 * Keeps one hexagon's picture, colour and occupancy, and passes touches on to the piece it belongs
 * to. Awake records the authored size and opacity, and resizing, fading and the return to the pool
 * all work from those two values. A touch runs press, drag, release: the press picks the piece
 * that takes it, and the later events reuse that choice until the release clears it. A new type
 * and a change of the options both end in UpdatePattern, which keeps the colour-blind overlay in
 * step.
 */
#include "game/board/tile.h"

#include <algorithm>

#include "game/board/board.h"
#include "game/board/board_palette.h"
#include "game/board/piece.h"
#include "game/board/tile_pattern.h"
#include "game/flow/event_defines.h"
#include "runtime/core/messenger.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/pointer_event_data.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"

namespace Combyx {

namespace {
rt::Color ToColor(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

// Size and opacity must be read before ExtendGuide or a fade changes them, or the changed values
// would be the ones restored later.
void Tile::Awake() {
    if (!m_image) m_image = GetComponent<rt::UiImage>();
    if (m_image) {
        m_defaultSize = m_image->rectTransform().SizeDelta();
        m_defaultOpacity = m_image->Alpha();
    }
    // The patterns switch takes effect at once on every tile that shows a piece colour.
    rt::Messenger::AddListener(EventDefines::UPDATE_OPTIONS, [this] { UpdatePattern(); }, this);
}

void Tile::UpdatePattern() {
    const bool pieceColour = m_type == TileType::Normal || m_type == TileType::Extra;
    // Stones and empty cells pass -1, which hides an overlay left from an earlier type; where none
    // was ever made, nothing is done.
    if (pieceColour || TilePattern::Of(m_image)) TilePattern::Apply(m_image, pieceColour ? m_id : -1);
}

glm::vec3 Tile::Position() const { return transform().Position(); }

uint32_t Tile::HandledPointerEvents() const {
    if (!m_piece) return 0;
    return rt::PointerEvent::Down | rt::PointerEvent::Up | rt::PointerEvent::Drag |
           rt::PointerEvent::InitializePotentialDrag;
}

void Tile::OnInitializePotentialDrag(rt::PointerEventData& event) {
    // The piece follows the finger from the first pixel, not after the drag threshold.
    event.useDragThreshold = false;
}

void Tile::Initialize(Board* board) {
    m_isCovered = false;
    m_isReserved = false;
    m_board = board;
}

void Tile::SetSlotPosition(glm::vec2 position) { m_slotPosition = position; }

void Tile::SetSlotPosition(int32_t col, int32_t row) {
    SetSlotPosition(glm::vec2(static_cast<float>(col), static_cast<float>(row)));
}

void Tile::SetTileType(TileType type, int32_t id) {
    m_type = type;
    m_id = id;
    // An empty cell keeps the colour the image had, but its pattern is still refreshed below.
    if (type != TileType::None && m_image) m_image->SetColor(ToColor(BoardPalette::BlockColor(id)));
    UpdatePattern();
}

void Tile::ExtendGuide(bool extend) {
    if (!m_rectTransform) return;
    // Worked out from the recorded size, so repeated calls do not add up: 10 by 12 becomes 20 by
    // 24 and stays there until the guide is withdrawn.
    m_rectTransform->SetSizeDelta(extend ? m_defaultSize * 2.0f : m_defaultSize);
}

void Tile::Alpha(float alpha) {
    if (m_image) m_image->SetAlpha(alpha);
}

void Tile::FadeTo(float alpha, float duration) {
    if (!m_image) return;
    // With a default opacity of 0.6, a request for 1.0 ends at 0.6 and one for 0.2 at 0.2.
    const float end = std::min(alpha, m_defaultOpacity);
    rt::UiImage* image = m_image;
    rt::Tweens::To<float>(
        &gameObject(), [image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); }, end, duration);
}

void Tile::SetColor(const glm::vec4& color) {
    if (m_image) m_image->SetColor(ToColor(color));
}

glm::vec4 Tile::Color() const {
    if (!m_image) return glm::vec4(1.0f);
    const rt::Color& c = m_image->GetColor();
    return {c.r, c.g, c.b, c.a};
}

void Tile::OnPointerDown(rt::PointerEventData& event) {
    if (!m_piece) return;
    // The rest of the touch follows the piece that took it.
    m_touchPiece = m_board ? m_board->TouchTarget(m_piece, event.WorldPosition()) : m_piece;
    // The board may name no piece for this point; the touch then stays with the tile's own.
    if (!m_touchPiece) m_touchPiece = m_piece;
    m_touchPiece->OnPointerDown(event);
}

void Tile::OnDrag(rt::PointerEventData& event) {
    if (Piece* p = m_touchPiece ? m_touchPiece : m_piece) p->OnDrag(event);
}

void Tile::OnPointerUp(rt::PointerEventData& event) {
    Piece* p = m_touchPiece ? m_touchPiece : m_piece;
    // Forgotten before OnEndDrag runs, so the tile needs none of its members after that call and
    // the next press chooses afresh.
    m_touchPiece = nullptr;
    if (p) p->OnEndDrag(event);
}

void Tile::OnInactiveResuable() {
    // A tween must never finish on a tile that is already serving another level.
    rt::Tweens::KillAll(&gameObject(), false);
    m_piece = nullptr;
    m_touchPiece = nullptr;
    m_board = nullptr;
    m_isCovered = false;
    m_isReserved = false;
    // Undoes ExtendGuide and any fade. Type, id and positions stay as they were until the next
    // user sets them.
    if (m_rectTransform) m_rectTransform->SetSizeDelta(m_defaultSize);
    if (m_image) {
        m_image->rectTransform().SetSizeDelta(m_defaultSize);
        m_image->SetAlpha(m_defaultOpacity);
    }
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::Tile, "Combyx.Tile") {
    type.Field("m_image", &Combyx::Tile::m_image);
    type.Field("m_rectTransform", &Combyx::Tile::m_rectTransform);
}

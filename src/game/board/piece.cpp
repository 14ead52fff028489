/*
 * Carries a dragged group of tiles through its states: OnPointerDown makes it Dragging, OnEndDrag
 * sends it flying as OnTween, and the flight's callback either hands it to the board or puts it
 * back to OnBottom. Whether it lands depends on m_matches, the slots left by the last match test,
 * compared with m_tileList. Initialize derives the cell positions, while Release and
 * OnInactiveResuable drop them and the board links for pooling.
 */
#include "game/board/piece.h"

#include <algorithm>
#include <limits>

#include "game/board/board.h"
#include "game/board/board_feedback.h"
#include "game/board/piece_element.h"
#include "game/board/tile.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/pointer_event_data.h"

namespace Combyx {

glm::vec3 Piece::CenterPosition() const {
    if (m_tileList.empty()) return transform().Position();
    // The bounds start inverted, so the first tile sets both. Tiles at x 0, 2 and 4 give a middle
    // of 2, however many tiles lie on either side.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Tile* t : m_tileList) {
        const glm::vec3 p = t->Position();
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, m_tileList.front()->Position().z};
}

void Piece::Initialize(Board* board, rt::Transform* anchor, const PieceElement& element) {
    std::vector<glm::vec2> positions;
    positions.reserve(element.Cells().size());
    for (const auto& c : element.Cells()) positions.push_back(c.Position());
    Initialize(board, element.Id(), anchor, positions);
    // Must follow the call above, because the other overload resets m_isExtra to false.
    m_isExtra = element.IsExtra();
}

void Piece::Initialize(Board* board, int32_t id, rt::Transform* anchor, const std::vector<glm::vec2>& elements) {
    m_id = id;
    m_isExtra = false;
    m_board = board;
    m_center = elements.empty() ? glm::vec2(0.0f) : elements.front();
    m_status = Status::OnBottom;
    m_defaultPositions.clear();
    m_tilePositions.clear();
    for (const glm::vec2& p : elements) {
        m_defaultPositions.push_back(p);
        // Kept relative to the first cell: with a centre of (2, 2), a cell at (3, 2) is stored as
        // (1, 0).
        m_tilePositions.push_back(p - m_center);
    }
    if (anchor) transform().SetParent(anchor, false);
}

void Piece::Release() {
    m_defaultPositions.clear();
    m_positionOnBoard.clear();
    m_tilePositions.clear();
    m_matches.clear();
    m_tileList.clear();
}

float Piece::MoveTo(const glm::vec3& destination, float speed, std::function<void()> callback) {
    rt::Tweens::KillAll(&gameObject(), false);
    // A distance of 5 at speed 10 takes 0.5 seconds. The speed must be above zero, since it is the
    // divisor.
    const float duration = glm::distance(transform().Position(), destination) / speed;
    auto tween = rt::Tweens::Move(transform(), destination, duration);
    if (callback) tween.OnComplete(std::move(callback));
    return duration;
}

void Piece::UpdateColor() {
    for (Tile* t : m_tileList) t->SetTileType(TileType::Normal, m_id);
}

void Piece::Alpha(float alpha) {
    for (Tile* t : m_tileList) t->Alpha(alpha);
}

void Piece::FadeTo(float alpha, float duration) {
    for (Tile* t : m_tileList) t->FadeTo(alpha, duration);
}

void Piece::OnPointerDown(const rt::PointerEventData& event) {
    m_dragBeginPosition = transform().Position();
    m_touchBeginPosition = glm::vec3(event.WorldPosition(), m_dragBeginPosition.z);
    m_status = Status::Dragging;
    m_matches.clear();
    if (m_board) m_board->OnBeginDrag(this);
}

void Piece::OnEndDrag(const rt::PointerEventData&) {
    if (m_status != Status::Dragging) return;
    // The last test's slots may have been taken since by a piece released just before.
    const bool free = std::none_of(m_matches.begin(), m_matches.end(), [](const Tile* t) { return t->IsTaken(); });
    // Each tile needs its own slot: a piece of four tiles with three matches flies back to the
    // tray.
    if (!m_matches.empty() && m_matches.size() == m_tileList.size() && free) {
        // Held for this piece while it flies, so a second piece released meanwhile cannot land there.
        for (Tile* t : m_matches) t->SetIsReserved(true);
        // MoveTo kills the piece's running tweens, so the Scale call has to come after it; sharing
        // the duration makes both end together.
        const float duration = MoveTo(m_matches.front()->Position(), 10.0f, [this] { OnCompleteMoveToBoard(); });
        // A drop quicker than the lift would otherwise land at tray scale.
        const float full = m_board ? m_board->FieldScale() : 1.0f;
        if (transform().LocalScale().x != full) rt::Tweens::Scale(transform(), full, duration);
    } else {
        BoardFeedback::PlayUISound("cancel");
        const float duration = MoveTo(m_deployPosition, 15.0f, [this] { OnCompleteMoveToBottom(); });
        rt::Tweens::Scale(transform(), SCALED_TILE * (m_board ? m_board->TrayScale() : 1.0f), duration);
    }
    // Until a callback changes the status, another end of drag is ignored by the check at the top.
    m_status = Status::OnTween;
}

void Piece::OnCompleteMoveToBoard() {
    // The hold ends before the board is told, so the board does not find the piece's own slots
    // still reserved.
    for (Tile* t : m_matches) t->SetIsReserved(false);
    if (m_board) m_board->OnMoveToBoard(this);
}

void Piece::OnCompleteMoveToBottom() { m_status = Status::OnBottom; }

void Piece::OnInactiveResuable() {
    // Pooled pieces never die, so their flights must be stopped here, not left to land later.
    rt::Tweens::KillAll(&gameObject(), false);
    m_status = Status::OnBottom;
    m_deployAnchor = nullptr;
    m_board = nullptr;
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::Piece, "Combyx.Piece") {}

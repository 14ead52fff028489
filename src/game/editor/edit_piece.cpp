/*
 * Lets a piece be dragged over the palette and dropped there or sent back. Pressing records the
 * return place, dragging moves the piece with the finger and has the board check for a match, and
 * releasing starts a flight either to the matched cells or back. The pivot changes only when the
 * flight to the palette ends.
 */
#include "game/editor/edit_piece.h"

#include "game/board/board.h"
#include "game/board/board_feedback.h"
#include "game/board/tile.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/pointer_event_data.h"

namespace Combyx {

void EditPiece::OnPointerDown(const rt::PointerEventData& event) {
    // A flight still under way ends where the finger takes the piece.
    rt::Tweens::KillAll(&gameObject(), false);
    // A failed drop flies back to where the piece was picked up.
    SetDeployPosition(transform().Position());
    Piece::OnPointerDown(event);
}

void EditPiece::OnDrag(const rt::PointerEventData& event) {
    if (m_status != Status::Dragging) return;
    const glm::vec3 finger(event.WorldPosition(), m_touchBeginPosition.z);
    // Worked out from the start of the drag, not from the last event, so rounding does not add up.
    // A finger that went from x 1 to x 4 puts a piece begun at 1.5 at 4.5.
    transform().SetPosition(m_dragBeginPosition + (finger - m_touchBeginPosition));
    if (m_board) m_board->CheckMatch(this);
}

void EditPiece::OnEndDrag(const rt::PointerEventData&) {
    if (m_status != Status::Dragging) return;
    // The palette keeps one size, so unlike the play piece nothing is scaled here.
    if (!m_matches.empty() && m_matches.size() == m_tileList.size()) {
        // Reached only with one matched cell per tile; three matches for four tiles count as a
        // cancel.
        MoveTo(m_matches.front()->Position(), SPEED_TO_PALETTE, [this] { OnCompleteMoveToBoard(); });
    } else {
        m_matches.clear();
        BoardFeedback::PlayUISound("cancel");
        MoveTo(m_deployPosition, SPEED_CANCEL, [this] { OnCompleteMoveToBottom(); });
    }
    m_status = Status::OnTween;
}

void EditPiece::OnCompleteMoveToBoard() {
    m_status = Status::OnBottom;
    if (!m_matches.empty()) {
        m_positionOnBoard.clear();
        for (const Tile* t : m_matches) m_positionOnBoard.push_back(t->SlotPosition());
        m_pivot = m_positionOnBoard.front();
    }
    // The pivot is set above first, so the board is told about a piece that already has its new
    // place.
    if (m_board) m_board->OnMoveToBoard(this);
}

void EditPiece::OnCompleteMoveToBottom() { m_status = Status::OnBottom; }

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::EditPiece, "Combyx.EditPiece") { type.Base<Combyx::Piece>(); }

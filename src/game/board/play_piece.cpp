/*
 * Carries a piece through press, drag, landing and return to the tray, with m_status deciding
 * which events count. A press lifts the piece and frees its slots, each drag event moves it and
 * asks the board for a match, and release is passed to the base piece. The completion callbacks
 * then settle it as OnBoard or OnBottom and tell the board.
 */
#include "game/board/play_piece.h"

#include "framework/core/log.h"
#include "game/board/board_feedback.h"
#include "game/board/play_board.h"
#include "game/board/tile.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/pointer_event_data.h"

namespace Combyx {

void PlayPiece::Initialize(Board* board, rt::Transform* anchor, const PieceElement& element) {
    Piece::Initialize(board, anchor, element);
    // Null when the board is of another kind, which is why later uses test m_playBoard first.
    m_playBoard = dynamic_cast<PlayBoard*>(board);
}

void PlayPiece::UpdatePiece() {
    for (Tile* t : m_tileList) t->ExtendGuide(m_status == Status::OnBottom);
}

void PlayPiece::OnPointerDown(const rt::PointerEventData& event) {
    // Only a resting piece can be picked up; one still in flight ignores the press.
    if (m_status != Status::OnBoard && m_status != Status::OnBottom) return;
    // A finished level is locked until it is prepared again or reset.
    if (m_playBoard && m_playBoard->IsComplete()) return;
    if (m_status == Status::OnBoard && m_playBoard) m_playBoard->ClearCovers(this);
    m_movingOffset = glm::vec3(0.0f, LIFT, 0.0f);
    // A landing punch may still run; the lift must start from a clean scale.
    rt::Tweens::KillAll(&gameObject(), false);
    // Lifted, the piece is a little larger than the cells it will cover, over its shadow.
    rt::Tweens::Scale(transform(), (m_board ? m_board->FieldScale() : 1.0f) * LIFT_SCALE, LIFT_TIME);
    ShowShadow(true);
    BoardFeedback::PlayUISound("pick");
    BoardFeedback::TriggerHaptics(BoardFeedback::Haptic::LightImpact);
    // The tween is kept so that OnDrag can stop it.
    m_liftMove = rt::Tweens::Move(transform(), transform().Position() + m_movingOffset, LIFT_TIME);
    m_positionOnBoard.clear();
    UpdatePiece();
    Piece::OnPointerDown(event);
}

void PlayPiece::OnDrag(const rt::PointerEventData& event) {
    if (m_status != Status::Dragging) return;
    // The finger owns the position from the first movement on; a lift still running would pull
    // the piece back for a frame.
    m_liftMove.Kill(false);
    // Taking z from the first touch keeps the drag in its plane. The position is rebuilt from the
    // drag's start each time, so no error builds up: start y -4, lift 1.5 and finger up 5 give
    // 2.5.
    const glm::vec3 finger(event.WorldPosition(), m_touchBeginPosition.z);
    transform().SetPosition(m_dragBeginPosition + m_movingOffset + (finger - m_touchBeginPosition));
    if (m_board) m_board->CheckMatch(this);
}

void PlayPiece::OnEndDrag(const rt::PointerEventData& event) {
    // OnPointerUp also lands here, so a release without a held piece must do nothing.
    if (m_status != Status::Dragging) return;
    ShowShadow(false);
    for (Tile* t : m_tileList) t->Alpha(t->DefaultOpacity());
    Piece::OnEndDrag(event);
}

void PlayPiece::ShowShadow(bool show) {
    for (Tile* s : m_shadows) s->gameObject().SetActive(show);
}

void PlayPiece::OnCompleteMoveToBoard() {
    Kestu::Log::Trace("OnCompleteMoveToBoard()");
    m_status = Status::OnBoard;
    for (Tile* t : m_matches) {
        // The reservation turns into a cover. Positions are appended in match order, relying on
        // OnPointerDown having emptied the list.
        t->SetIsReserved(false);
        t->SetIsCovered(true);
        m_positionOnBoard.push_back(t->SlotPosition());
    }
    UpdateTileBoardPosition();
    // Must follow the loop above, so that this piece's slots count as covered in the check.
    if (m_playBoard) m_playBoard->CheckGameComplete();
    UpdatePiece();
    if (m_board) m_board->OnMoveToBoard(this);
}

void PlayPiece::OnCompleteMoveToBottom() {
    m_status = Status::OnBottom;
    if (m_playBoard) m_playBoard->OnMoveToBottom(this);
    UpdatePiece();
    FadeTo(1.0f, 0.0f);
}

void PlayPiece::Restore() {
    if (m_status != Status::OnBoard) return;
    if (m_board) m_board->OnBeginDrag(this);
    if (m_playBoard) m_playBoard->ClearCovers(this);
    // The anchor's present position wins over the stored one, since the anchor may have moved.
    const glm::vec3 target = m_deployAnchor ? m_deployAnchor->Position() : m_deployPosition;
    const float duration = MoveTo(target, SPEED_RESTORE, [this] { OnCompleteMoveToBottom(); });
    // Uses the duration MoveTo returned, so shrinking and flight end together.
    rt::Tweens::Scale(transform(), SCALED_TILE * (m_board ? m_board->TrayScale() : 1.0f), duration);
    // Blocks new presses until the callback sets OnBottom.
    m_status = Status::OnTween;
}

void PlayPiece::OnInactiveResuable() {
    Piece::OnInactiveResuable();
    m_playBoard = nullptr;
    m_movingOffset = glm::vec3(0.0f);
    m_liftMove = {};
    // Forgets the pointers only; the shadow tiles are not destroyed here.
    m_shadows.clear();
}

// Pairs tiles and positions by index and stops at the shorter list.
void PlayPiece::UpdateTileBoardPosition() {
    for (size_t i = 0; i < m_tileList.size() && i < m_positionOnBoard.size(); ++i)
        m_tileList[i]->SetBoardPosition(m_positionOnBoard[i]);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::PlayPiece, "Combyx.PlayPiece") { type.Base<Combyx::Piece>(); }

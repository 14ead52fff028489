#pragma once
#include "game/board/piece.h"

namespace Combyx {

// The editor's piece: dragged about the palette without a lift or a change of size; a drop on
// palette cells makes the cell under its centre tile its pivot.
class EditPiece : public Piece {
public:
    RT_COMPONENT(EditPiece);

    static constexpr float SPEED_TO_PALETTE = 10.0f;
    static constexpr float SPEED_CANCEL = 15.0f;

    void UpdatePiece() override {}
    void OnPointerDown(const rt::PointerEventData& event) override;
    void OnDrag(const rt::PointerEventData& event) override;
    void OnEndDrag(const rt::PointerEventData& event) override;
    void OnCompleteMoveToBoard() override;
    void OnCompleteMoveToBottom() override;
};

}  // namespace Combyx

#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/board/piece.h"
#include "runtime/tween/tween.h"

namespace Combyx {

class PlayBoard;

// The piece of the play board: lifted above the finger while dragged, covering and uncovering
// board slots, restorable to the tray.
class PlayPiece : public Piece {
public:
    // World units the piece floats above the finger while dragged.
    static constexpr float LIFT = 1.5f;
    static constexpr float LIFT_TIME = 0.06f;
    static constexpr float SPEED_TO_BOARD = 10.0f;
    static constexpr float SPEED_CANCEL = 15.0f;
    static constexpr float SPEED_RESTORE = 20.0f;
    // A held piece is drawn this much larger than the cells it would cover, so it reads as lifted.
    static constexpr float LIFT_SCALE = 1.06f;
    // Its shadow on the board, in the piece's own units: down and a little to the right.
    static constexpr float SHADOW_OFFSET_X = 5.0f;
    static constexpr float SHADOW_OFFSET_Y = -14.0f;

    RT_COMPONENT(PlayPiece);

    void Initialize(Board* board, rt::Transform* anchor, const PieceElement& element) override;
    using Piece::Initialize;
    void UpdatePiece() override;
    void OnDrag(const rt::PointerEventData& event) override;
    void OnCompleteMoveToBoard() override;
    void OnCompleteMoveToBottom() override;
    void OnPointerDown(const rt::PointerEventData& event) override;
    void OnPointerUp(const rt::PointerEventData& event) { OnEndDrag(event); }
    void OnEndDrag(const rt::PointerEventData& event) override;

    // The shadow tiles the board gave the piece (children of the piece, drawn under its tiles);
    // shown only while the piece is held.
    void AddShadow(Tile* shadow) { m_shadows.push_back(shadow); }
    const std::vector<Tile*>& Shadows() const { return m_shadows; }
    void ShowShadow(bool show);

    void OnInactiveResuable() override;

    void Restore();
    void UpdateTileBoardPosition();

    glm::vec3 m_movingOffset{0.0f};

private:
    PlayBoard* m_playBoard = nullptr;
    rt::Tween m_liftMove;
    std::vector<Tile*> m_shadows;
};

}  // namespace Combyx

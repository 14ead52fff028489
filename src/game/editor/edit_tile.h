#pragma once
#include <cstdint>

#include "game/board/tile.h"

namespace rt {
class Text;
class UiImage;
}  // namespace rt

namespace Combyx {

class EditBoard;

// A cell of the editor's 9 × 7 grid: shows its position and what is painted on it (a piece mark
// in the piece's colour, a stone, an extra mark over the piece mark) and passes clicks to the
// edit board.
class EditTile : public Tile {
public:
    RT_COMPONENT(EditTile);

    // Authored on the template.
    rt::UiImage* m_pieceImage = nullptr;
    rt::UiImage* m_stoneImage = nullptr;
    rt::UiImage* m_extraImage = nullptr;
    rt::Text* m_positionText = nullptr;

    bool IsActive() const { return m_isActive; }
    void SetIsActive(bool active) { m_isActive = active; }
    EditBoard* GetEditBoard() const { return m_editBoard; }
    void SetEditBoard(EditBoard* board) { m_editBoard = board; }
    rt::UiImage* BackgroundImage() const { return m_backgroundImage; }

    void Initialize(Board* board) override;
    void SetSlotPosition(glm::vec2 position) override;
    using Tile::SetSlotPosition;
    void SetTileType(TileType type, int32_t id) override;

    uint32_t HandledPointerEvents() const override;
    void OnPointerClick(rt::PointerEventData& event) override;

    void OnInactiveResuable() override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool m_isActive = false;
    EditBoard* m_editBoard = nullptr;
    rt::UiImage* m_backgroundImage = nullptr;
};

}  // namespace Combyx

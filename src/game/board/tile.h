#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/fx/ireusable_object.h"
#include "game/board/hex_grid.h"
#include "game/board/tile_type.h"
#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"
#include "runtime/ui/pointer_handler.h"

namespace rt {
class RectTransform;
class UiImage;
}  // namespace rt

namespace Combyx {

class Board;
class Piece;

// One hexagon on the board's canvas: a piece's tile, a board cell or stone, a tray backdrop cell
// or a hint tile. Forwards touches to its piece; cells without a piece take none, so a touch
// goes on to whatever lies below.
class Tile : public rt::Behaviour, public Kestu::Internal::IReusableObject, public rt::PointerHandler {
public:
    RT_COMPONENT(Tile);

    static constexpr float EDGE_SIZE = HexGrid::EDGE_SIZE;
    static constexpr float WIDTH = HexGrid::WIDTH;
    static constexpr float HEIGHT = HexGrid::HEIGHT;

    // Authored on the template: the picture (found on the tile's own object when not set) and the
    // touch rectangle, if the tile has one (piece tiles do; it doubles in the tray).
    rt::UiImage* m_image = nullptr;
    rt::RectTransform* m_rectTransform = nullptr;

    TileType Type() const { return m_type; }
    void SetType(TileType type) { m_type = type; }
    int32_t Id() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    Piece* GetPiece() const { return m_piece; }
    void SetPiece(Piece* piece) { m_piece = piece; }
    glm::vec2 BoardPosition() const { return m_boardPosition; }
    void SetBoardPosition(glm::vec2 p) { m_boardPosition = p; }
    glm::vec2 SlotPosition() const { return m_slotPosition; }
    glm::vec3 Position() const;
    bool IsCovered() const { return m_isCovered; }
    void SetIsCovered(bool covered) { m_isCovered = covered; }
    // For a slot tile: a piece is flying onto it. Such a slot is taken for every other piece.
    bool IsReserved() const { return m_isReserved; }
    void SetIsReserved(bool reserved) { m_isReserved = reserved; }
    bool IsTaken() const { return m_isCovered || m_isReserved; }
    Board* GetBoard() const { return m_board; }
    float DefaultOpacity() const { return m_defaultOpacity; }
    glm::vec2 DefaultSize() const { return m_defaultSize; }

    // Pointer events reach a tile only while it belongs to a piece.
    uint32_t HandledPointerEvents() const override;
    void OnInitializePotentialDrag(rt::PointerEventData& event) override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnPointerDown(rt::PointerEventData& event) override;
    void OnPointerUp(rt::PointerEventData& event) override;

    virtual void Initialize(Board* board);
    virtual void SetSlotPosition(glm::vec2 position);
    virtual void SetSlotPosition(int32_t col, int32_t row);
    virtual void SetTileType(TileType type, int32_t id);
    virtual void ExtendGuide(bool extend);

    void Alpha(float alpha);
    // To the smaller of alpha and the default opacity.
    void FadeTo(float alpha, float duration);
    void SetColor(const glm::vec4& color);
    glm::vec4 Color() const;

    // Colour-blind mode: the pattern of the piece colour over a piece's (or editor cell's) tile.
    void UpdatePattern();

    // Pooled: a tile handed out again starts clean.
    void OnActiveReusable() override {}
    void OnInactiveResuable() override;

protected:
    void Awake() override;

private:
    TileType m_type = TileType::None;
    int32_t m_id = 0;
    Piece* m_piece = nullptr;
    Piece* m_touchPiece = nullptr;  // the piece the present touch went to
    glm::vec2 m_boardPosition{0.0f};
    glm::vec2 m_slotPosition{0.0f};
    bool m_isCovered = false;
    bool m_isReserved = false;
    Board* m_board = nullptr;
    float m_defaultOpacity = 1.0f;
    glm::vec2 m_defaultSize{WIDTH, HEIGHT};
};

}  // namespace Combyx

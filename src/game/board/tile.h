#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "framework/fx/ireusable_object.h"
#include "game/board/board_pointer_event.h"
#include "game/board/tile_type.h"
#include "runtime/core/behaviour.h"

namespace Combyx {

class Board;
class BoardImage;
class Piece;

// One hexagon on screen: a piece's tile, a board cell or stone, a tray backdrop cell or a hint
// tile. Forwards touches to its piece; cells without a piece ignore them.
class Tile : public rt::Behaviour, public Kestu::Internal::IReusableObject {
public:
    static constexpr float EDGE_SIZE = 42.0f;
    static constexpr float WIDTH = 84.0f;
    static constexpr float HEIGHT = 72.744f;

    // Authored on the template: the picture (found on the tile's own object when not set) and the
    // size of the touch rectangle, if the tile has one (piece tiles do; it doubles in the tray).
    BoardImage* m_image = nullptr;
    std::optional<glm::vec2> m_guideSize;

    std::unique_ptr<rt::Component> Clone() const override;
    std::string TypeName() const override { return "Combyx.Tile"; }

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
    Board* GetBoard() const { return m_board; }
    float DefaultOpacity() const { return m_defaultOpacity; }
    glm::vec2 DefaultSize() const { return m_defaultSize; }
    // The touch rectangle now, in the tile's local units; none when the tile has none.
    std::optional<glm::vec2> GuideSize() const { return m_currentGuide; }

    virtual void OnDrag(const BoardPointerEvent& event);
    virtual void OnPointerDown(const BoardPointerEvent& event);
    virtual void OnPointerUp(const BoardPointerEvent& event);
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

    // Pooled: a tile handed out again starts clean.
    void OnActiveReusable() override {}
    void OnInactiveResuable() override;

protected:
    void Awake() override;

private:
    TileType m_type = TileType::None;
    int32_t m_id = 0;
    Piece* m_piece = nullptr;
    glm::vec2 m_boardPosition{0.0f};
    glm::vec2 m_slotPosition{0.0f};
    bool m_isCovered = false;
    Board* m_board = nullptr;
    float m_defaultOpacity = 1.0f;
    glm::vec2 m_defaultSize{WIDTH, HEIGHT};
    std::optional<glm::vec2> m_currentGuide;
};

}  // namespace Combyx

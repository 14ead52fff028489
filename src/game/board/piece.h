#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/fx/ireusable_object.h"
#include "game/board/hex_grid.h"
#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Transform;
struct PointerEventData;
}  // namespace rt

namespace Combyx {

class Board;
class PieceElement;
class Tile;

// A connected group of tiles that the player drags. Its transform origin is its centre tile, so
// moving the origin onto a slot puts the centre tile on that slot.
class Piece : public rt::Behaviour, public Kestu::Internal::IReusableObject {
public:
    RT_COMPONENT(Piece);

    enum class Status : int32_t { Dragging = 0, OnBoard = 1, OnBottom = 2, OnTween = 3 };

    static constexpr float SCALED_TILE = HexGrid::SCALED_TILE;

    int32_t Id() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    bool IsExtra() const { return m_isExtra; }
    void SetIsExtra(bool isExtra) { m_isExtra = isExtra; }
    glm::vec2 Pivot() const { return m_pivot; }
    void SetPivot(glm::vec2 pivot) { m_pivot = pivot; }
    Tile* DeployAnchor() const { return m_deployAnchor; }
    void SetDeployAnchor(Tile* tile) { m_deployAnchor = tile; }
    glm::vec3 DeployPosition() const { return m_deployPosition; }
    void SetDeployPosition(const glm::vec3& p) { m_deployPosition = p; }
    Board* GetBoard() const { return m_board; }

    Tile* CenterTile() const { return m_tileList.empty() ? nullptr : m_tileList.front(); }
    // The middle of the box spanned by the tiles' world positions, at the centre tile's z.
    glm::vec3 CenterPosition() const;

    virtual void Initialize(Board* board, rt::Transform* anchor, const PieceElement& element);
    virtual void Initialize(Board* board, int32_t id, rt::Transform* anchor, const std::vector<glm::vec2>& elements);
    // Empties the lists before the piece goes back to the pool; the board returns the tiles.
    virtual void Release();
    virtual void UpdatePiece() {}
    virtual void OnDrag(const rt::PointerEventData& event) = 0;
    virtual void OnCompleteMoveToBoard();
    virtual void OnCompleteMoveToBottom();
    virtual void OnPointerDown(const rt::PointerEventData& event);
    virtual void OnEndDrag(const rt::PointerEventData& event);

    // Flies to a world position at `speed` units per second and answers the duration. Earlier
    // flights, lifts and punches of the piece are killed first, so they can never land late.
    float MoveTo(const glm::vec3& destination, float speed, std::function<void()> callback);
    void UpdateColor();
    void Alpha(float alpha);
    void FadeTo(float alpha, float duration);

    void OnActiveReusable() override {}
    void OnInactiveResuable() override;

    Status m_status = Status::OnBottom;
    glm::vec2 m_center{0.0f};
    std::vector<Tile*> m_tileList;
    std::vector<glm::vec2> m_defaultPositions;
    std::vector<glm::vec2> m_positionOnBoard;
    std::vector<glm::vec2> m_tilePositions;
    std::vector<Tile*> m_matches;
    glm::vec3 m_dragBeginPosition{0.0f};
    glm::vec3 m_touchBeginPosition{0.0f};

protected:
    int32_t m_id = 0;
    bool m_isExtra = false;
    glm::vec2 m_pivot{0.0f};
    Tile* m_deployAnchor = nullptr;
    glm::vec3 m_deployPosition{0.0f};
    Board* m_board = nullptr;
};

}  // namespace Combyx

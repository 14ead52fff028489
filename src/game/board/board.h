#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/board/hex_grid.h"
#include "game/board/level_data.h"
#include "game/board/slot_map.h"
#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace rt {
class GameObject;
class Transform;
}  // namespace rt

namespace Combyx {

class Piece;
class PieceElement;
class Tile;

// The base of the play board and the editor's board: owns the tiles and pieces it made (all from
// the object pool), keeps the slots by grid position and decides where a dragged piece lands.
class Board : public rt::Behaviour {
public:
    RT_COMPONENT(Board);

    static constexpr int32_t MAX_COLUMNS = 9;
    static constexpr int32_t MAX_ROWS = 7;
    static constexpr int32_t PALETTE_COLUMNS = 17;
    static constexpr int32_t PALETTE_ROWS = 7;
    static constexpr float SCALED_TILE = HexGrid::SCALED_TILE;
    // The snap distance of a piece's centre tile to a free slot, in world units at field scale 1
    // (100 board units to the world unit, as the board's canvas is drawn). It scales with the
    // field, so it stays about half a cell at every size.
    static constexpr float MATCH_DISTANCE = 0.4f;
    static constexpr float UNITS_PER_WORLD = 100.0f;
    static constexpr float SNAP_RADIUS = MATCH_DISTANCE * UNITS_PER_WORLD;  // board units

    static Board* Instance() { return s_instance; }

    // Scene content.
    Piece* m_pieceTemplate = nullptr;
    Tile* m_tileNormal = nullptr;
    Tile* m_hitTile = nullptr;
    std::vector<std::string> m_stoneSprites;
    rt::Transform* m_fieldAnchor = nullptr;
    rt::Transform* m_backgroundTilesAnchor = nullptr;
    rt::Transform* m_pieceOnBoardAnchor = nullptr;
    rt::Transform* m_pieceBottomAnchor = nullptr;
    rt::Transform* m_dragRegion = nullptr;

    int32_t Level() const { return m_level; }
    void SetLevel(int32_t level) { m_level = level; }
    const LevelData* GetLevelData() const { return m_levelData ? &*m_levelData : nullptr; }
    const std::vector<Piece*>& Pieces() const { return m_pieces; }
    const std::vector<Tile*>& Tiles() const { return m_tileList; }
    const SlotMap& Slots() const { return m_slots; }
    // The field's size in local units, as the last load set it.
    glm::vec2 FieldSize() const { return m_fieldSize; }
    // The scale of the field and of the tray relative to the drag region: a lifted piece takes
    // FieldScale() there, so it is as big as the cells it will cover, and a piece flying back
    // takes SCALED_TILE × TrayScale(), so it lands at its tray size.
    float FieldScale() const { return ScaleIn(m_pieceOnBoardAnchor); }
    float TrayScale() const { return ScaleIn(m_pieceBottomAnchor); }
    // The snap radius in world units at the field's present size.
    float SnapRadius() const;

    // World points and grid positions of the board's cells, both ways, through the cells' own
    // space (the background anchor) and the grid's one placement rule.
    glm::vec2 WorldToField(const glm::vec3& world) const;
    glm::vec3 FieldToWorld(glm::vec2 local) const;
    glm::ivec2 WorldToGrid(const glm::vec3& world) const { return HexGrid::CellAt(WorldToField(world)); }
    glm::vec3 GridToWorld(glm::ivec2 cell) const { return FieldToWorld(glm::vec2(HexGrid::GetLocalPosition(cell.x, cell.y))); }

    virtual void Prepare();
    virtual void DestroyTiles();
    virtual void DestroyPieces();
    virtual void Clear();
    virtual void Reset() = 0;
    virtual bool CheckMatchImpl(const SlotMap& tiles, Piece* piece);
    virtual bool CheckMatch(Piece* piece) = 0;
    virtual void OnBeginDrag(Piece* piece);
    virtual void OnMoveToBoard(Piece* piece) {}
    // Which piece a touch at this world point takes, given the piece whose tile the event system
    // chose: a tray piece's enlarged touch area must not take a touch that lies on another piece's
    // own hexagon.
    virtual Piece* TouchTarget(Piece* hit, glm::vec2 world) { return hit; }
    virtual std::optional<std::vector<int32_t>> GetDeployedTileTypes(int32_t tileType) { return std::nullopt; }
    virtual std::optional<LevelData> LoadLevel(int32_t level);
    virtual void LoadPieces(LevelData& levelData) = 0;
    virtual void LoadImpl(std::optional<LevelData> levelData);

    std::string GetStoneSprite(int32_t id) const;
    static glm::vec3 GetLocalPosition(int32_t col, int32_t row);
    static glm::vec3 GetLocalPosition(glm::vec2 position);
    void GetMatchPositions(const Piece& piece, glm::vec2 centerPosition, std::vector<glm::vec2>& results) const;
    std::vector<glm::vec2> GetMatchPositions(const Piece& piece, glm::vec2 centerPosition) const;
    static bool ComparePositions(const std::vector<glm::vec2>& list1, const std::vector<glm::vec2>& list2);
    Tile* CreateTile(rt::Transform* parent, Tile* tileTemplate, float scale);
    Piece* CreatePiece(rt::Transform* parent, const PieceElement& element);
    // A display-only ghost of a shape from the hint tile template, in the shade of piece `id`'s
    // colour that stands out from the empty cells; listed in the board's pieces so a clear
    // returns it. Its origin is its first position's tile.
    Piece* CreateHintPiece(rt::Transform* parent, const std::vector<glm::vec2>& positions, int32_t id);
    // The same, laid on its cells under a parent that shares the board's local origin.
    Piece* CreateGhostOnCells(rt::Transform* parent, const std::vector<glm::vec2>& positions, int32_t id);
    // Returns a ghost and its tiles to the pool and forgets them.
    void DestroyGhost(Piece* ghost);
    void Load(int32_t level);

    static std::string GetResourcePathName(int32_t level) { return LevelData::GetResourcePathName(level); }
    // Whether a level can be played: in debug mode, when its resource exists; otherwise when it is
    // within the contents configuration's levels (no file is looked at).
    static bool IsAvailableLevel(int32_t level);
    // The editor's folder (the data folder's Resources/Levels) and its file for a level; the file
    // name comes from the number alone, and a negative number answers an empty name.
    static std::string GetEditFilePath();
    static std::string GetEditFilePathName(int32_t level);

protected:
    // Gives a new piece its tiles at `cells` (relative to `origin`) and takes it into the board.
    void FillPiece(Piece* piece, const std::vector<glm::vec2>& cells, const glm::vec3& origin, Tile* tileTemplate);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Lays out a rectangle just taken from the pool and parented, so positions set from now on
    // stick (a rectangle's first layout puts it where its template says).
    static void SettleLayout(rt::Transform& transform);
    float ScaleIn(const rt::Transform* anchor) const;
    // Where the cells live: the background anchor, else the field (null: the world itself).
    const rt::Transform* CellSpace() const;
    // Back to the pool; a tile or piece kills its tweens there without completing them.
    static void ReturnToPool(rt::GameObject* object);
    // What LevelData::Initialize may keep: ids that have a colour and a stone look.
    virtual LevelData::Limits LoadLimits() const;

    std::optional<LevelData> m_levelData;
    std::vector<Piece*> m_pieces;
    std::vector<Tile*> m_tileList;
    SlotMap m_slots;
    int32_t m_level = 0;
    glm::vec2 m_fieldSize{0.0f};
    float m_fieldScale = 1.0f;

private:
    std::vector<glm::vec2> m_scratch;
    static inline Board* s_instance = nullptr;
};

}  // namespace Combyx

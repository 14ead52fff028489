#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
    static constexpr float SCALED_TILE = 0.53f;
    // World units: the snap distance of a piece's centre tile to a free slot.
    static constexpr float MATCH_DISTANCE = 0.4f;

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

    virtual void Prepare();
    virtual void DestroyTiles();
    virtual void DestroyPieces();
    virtual void Clear();
    virtual void Reset() = 0;
    virtual bool CheckMatchImpl(const SlotMap& tiles, Piece* piece);
    virtual bool CheckMatch(Piece* piece) = 0;
    virtual void OnBeginDrag(Piece* piece);
    virtual void OnMoveToBoard(Piece* piece) {}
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
    void Load(int32_t level);

    static std::string GetResourcePathName(int32_t level) { return LevelData::GetResourcePathName(level); }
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

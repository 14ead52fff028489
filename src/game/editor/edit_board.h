#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board/board.h"
#include "game/editor/edit_model.h"

namespace Combyx {

class EditPiece;
class EditTile;

// The level editor's board: a 9 × 7 grid of cells painted by clicking, and the palette, a 17 × 7
// grid at tray scale where every painted piece is rebuilt at once and dragged to its tray place.
// What is painted lives in an EditModel; the board's tiles and pieces only show it.
class EditBoard : public Board {
public:
    RT_COMPONENT(EditBoard);

    using Mode = EditModel::Mode;

    static constexpr const char* TEMPLATE = "Board/EditBoard";
    // A copy of the template under `parent`; null (with an Error line) when it cannot be loaded.
    static EditBoard* Instantiate(rt::Transform* parent = nullptr);

    // Scene content.
    Tile* m_editTileTemplate = nullptr;
    Tile* m_paletteTileTemplate = nullptr;
    rt::Transform* m_pieceRegionAnchor = nullptr;
    rt::Transform* m_paletteBackgroundAnchor = nullptr;

    Mode EditMode() const { return m_editMode; }
    void SetEditMode(Mode mode) { m_editMode = mode; }
    int32_t StoneType() const { return m_stoneType; }
    void SetStoneType(int32_t id) { m_stoneType = id; }
    int32_t PieceType() const { return m_pieceType; }
    void SetPieceType(int32_t id) { m_pieceType = id; }

    const EditModel& Model() const { return m_model; }
    const std::vector<EditTile*>& EditTiles() const { return m_editTiles; }
    const SlotMap& PaletteSlots() const { return m_paletteSlots; }
    EditTile* EditTileAt(glm::ivec2 cell) const;
    // The shown piece with this id, if any.
    Piece* PieceById(int32_t id) const;

    void Prepare() override;
    void PrepareEditableTiles();
    void PrepareBottomGrids();
    void DestroyTiles() override;
    void Reset() override {}
    bool CheckMatch(Piece* piece) override { return CheckMatchImpl(m_paletteSlots, piece); }
    void OnMoveToBoard(Piece* piece) override;
    std::optional<std::vector<int32_t>> GetDeployedTileTypes(int32_t tileType) override;
    void LoadPieces(LevelData& levelData) override;
    void LoadImpl(std::optional<LevelData> levelData) override;

    void OnClickTile(EditTile* tile);
    void ToggleTileType(EditTile* tile, TileType tileType, int32_t id);
    std::vector<EditTile*> GetPieceCells(int32_t id) const;
    void UpdatePieces(int32_t id);
    EditPiece* CreatePiece(int32_t id, rt::Transform* parent, const std::vector<EditTile*>& cells);
    using Board::CreatePiece;

    // Puts a whole level on the board as if it had been painted: a generated one, an imported one.
    void LoadModel(const EditModel& model);

protected:
    LevelData::Limits LoadLimits() const override;

private:
    // Shows the model's cell on its tile.
    void RefreshTile(glm::ivec2 cell);
    // Replaces the shown piece `id` by the model's, at its tray place.
    void ShowPiece(int32_t id, rt::Transform* parent);
    void RemovePiece(int32_t id);
    EditPiece* CreatePieceAt(int32_t id, rt::Transform* parent, const std::vector<glm::vec2>& positions);
    void PlaceInPalette(Piece* piece, glm::vec2 pivot);

    EditModel m_model;
    std::vector<EditTile*> m_editTiles;
    SlotMap m_paletteSlots;
    Mode m_editMode = Mode::Piece;
    int32_t m_stoneType = 0;
    int32_t m_pieceType = 0;
};

}  // namespace Combyx

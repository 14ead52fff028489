#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/board/board.h"
#include "game/board/level_checker.h"
#include "game/board/level_generator.h"
#include "game/editor/edit_model.h"
#include "game/editor/level_check.h"
#include "game/editor/level_saver.h"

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
    void DestroyPieces() override;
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
    // A level file's text onto the board the same way, read as a load reads it; false (and nothing
    // changes) when it is not a level file.
    bool LoadText(std::string_view text);

    // Called after every change of what a save would write, and after a load or a save.
    std::function<void()> OnChanged;

    // Saving: the editor's file of `Level()`. A failure keeps the edits.
    LevelSaver::Result Save();
    // Whether what is shown differs from what was last loaded or saved.
    bool IsDirty() const { return m_model.ToJson() != m_savedText; }
    // The level as a save would write it.
    std::string LevelText() const { return m_model.ToJson(); }

    // Checking what is shown, saved or not: the faults of the file as loaded that the board
    // dropped or mended (ids without a colour, cells off the grid, ...), then a check of the rest
    // whose search runs in the background.
    const std::vector<std::string>& FileFaults() const { return m_fileFaults; }
    LevelChecker::Rules CheckRules() const;
    void StartCheck();
    const LevelCheck& Check() const { return m_check; }
    // Whether the last check was of what is shown now.
    bool IsCheckCurrent() const { return m_check.Result() && m_checkedText == LevelText(); }
    std::function<void()> OnCheckDone;
    // One solution of the last check as ghosts on the grid; false when it has none.
    bool ShowSolution();
    void HideSolution();
    bool IsSolutionShown() const { return !m_solutionGhosts.empty(); }

    // Generating: a fresh level for `Level()` from the level tool, on the next frame (so the
    // press shows first); the same seed gives the same level. The result is unsaved.
    void Generate(uint64_t seed);
    void GenerateAgain() { Generate(m_seed + 1); }
    uint64_t Seed() const { return m_seed; }
    bool IsGenerating() const { return m_generateRequested; }
    // Called with whether a level came out.
    std::function<void(bool)> OnGenerated;
    // The seed the first Generate of a session takes: 1 made the shipped levels.
    static constexpr uint64_t FIRST_SEED = 2;

protected:
    LevelData::Limits LoadLimits() const override;
    void Update() override;
    void OnDisable() override;

private:
    // Shows the model's cell on its tile.
    void RefreshTile(glm::ivec2 cell);
    // Replaces the shown piece `id` by the model's, at its tray place.
    void ShowPiece(int32_t id, rt::Transform* parent);
    void RemovePiece(int32_t id);
    EditPiece* CreatePieceAt(int32_t id, rt::Transform* parent, const std::vector<glm::vec2>& positions);
    void PlaceInPalette(Piece* piece, glm::vec2 pivot);

    void Changed();
    void ShowModel();

    EditModel m_model;
    std::string m_savedText;
    std::vector<std::string> m_fileFaults;
    LevelCheck m_check;
    std::string m_checkedText;
    std::vector<Piece*> m_solutionGhosts;
    bool m_generateRequested = false;
    uint64_t m_seed = FIRST_SEED;
    std::vector<EditTile*> m_editTiles;
    SlotMap m_paletteSlots;
    Mode m_editMode = Mode::Piece;
    int32_t m_stoneType = 0;
    int32_t m_pieceType = 0;
};

}  // namespace Combyx

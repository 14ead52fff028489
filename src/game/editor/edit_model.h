#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/board/tile_type.h"

namespace Combyx {

class LevelData;

// What the editor edits, without scene objects: the 9 × 7 grid of cells, the pieces rebuilt from
// them and their tray places. The edit board draws it; tests, the fuzz target and the checker use
// it alone.
class EditModel {
public:
    enum class Mode : int32_t { Piece = 0, Stone = 1, Extra = 2 };

    static constexpr int32_t COLUMNS = 9;
    static constexpr int32_t ROWS = 7;
    static constexpr int32_t CELL_COUNT = COLUMNS * ROWS;
    // The level reader refuses positions beyond this; a save never writes one.
    static constexpr int32_t MAX_TRAY_COORDINATE = 1 << 16;

    struct EditCell {
        TileType type = TileType::None;
        int32_t id = 0;
        bool operator==(const EditCell&) const = default;
    };
    struct PieceModel {
        int32_t id = 0;
        std::vector<glm::ivec2> cells;  // the first is the centre cell
        glm::ivec2 pivot{0, 0};         // the tray cell under the centre cell
        // The tray cells the piece covers: its shape moved to the pivot.
        std::vector<glm::ivec2> TrayFootprint() const;
        bool operator==(const PieceModel&) const = default;
    };

    static bool InGrid(glm::ivec2 cell) {
        return cell.x >= 0 && cell.x < COLUMNS && cell.y >= 0 && cell.y < ROWS;
    }
    // Cells are kept column by column: (0,0) … (0,6), (1,0) …
    static int32_t IndexOf(glm::ivec2 cell) { return cell.x * ROWS + cell.y; }
    static glm::ivec2 PositionOf(int32_t index) { return {index / ROWS, index % ROWS}; }

    void Clear();
    // Takes an initialized level: cells outside the grid and of no known kind are dropped, every
    // piece keeps the file's cells (its first is its centre) and its tray place.
    void Load(const LevelData& level);

    const std::array<EditCell, CELL_COUNT>& Cells() const { return m_cells; }
    const EditCell& At(glm::ivec2 cell) const { return m_cells[static_cast<size_t>(IndexOf(cell))]; }
    // In the order they were made: loaded pieces first, each rebuilt one moves to the end.
    const std::vector<PieceModel>& Pieces() const { return m_pieces; }
    const PieceModel* FindPiece(int32_t id) const;

    // A click on a grid cell in a mode with the selected piece and stone: empties a filled cell,
    // fills an empty one. Answers the ids rebuilt, in order; a cell off the grid changes nothing.
    std::vector<int32_t> Click(glm::ivec2 cell, Mode mode, int32_t pieceType, int32_t stoneType);
    std::vector<int32_t> ToggleTileType(glm::ivec2 cell, TileType type, int32_t id);
    // Rebuilds the piece `id` from the Normal and Extra cells that carry it, at its default tray
    // place (the pivot is its centre cell); without such cells the piece goes. Answers whether a
    // piece is left.
    bool UpdatePieces(int32_t id);
    // The Normal and Extra cells with this id, column by column.
    std::vector<glm::ivec2> GetPieceCells(int32_t id) const;
    // The distinct ids of cells of this kind, in order of first occurrence column by column.
    std::vector<int32_t> GetDeployedTileTypes(TileType type) const;
    // A successful drop in the tray. Answers false when there is no such piece.
    bool SetPivot(int32_t id, glm::ivec2 pivot);

    // The level file of what is shown: the filled cells column by column, and one tray place per
    // piece in the order its id first appears there. A piece whose centre is not its first cell
    // in that order gets the pivot that keeps its tray footprint, so a reload shows the same tray.
    LevelData ToLevelData() const;
    std::string ToJson() const;

    bool operator==(const EditModel&) const = default;

private:
    EditCell& CellAt(glm::ivec2 cell) { return m_cells[static_cast<size_t>(IndexOf(cell))]; }
    // Where the piece's tray footprint puts `cell`, one of its cells; its own position otherwise.
    static glm::ivec2 TrayPlaceOf(const PieceModel& piece, glm::ivec2 cell);

    std::array<EditCell, CELL_COUNT> m_cells{};
    std::vector<PieceModel> m_pieces;
};

}  // namespace Combyx

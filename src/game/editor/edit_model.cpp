/*
 * Holds the editor's grid and turns clicks into pieces. A click fills or empties one cell, then
 * the pieces with the ids involved are rebuilt by scanning the grid, so the piece list follows the
 * cells. Loading differs: pieces come from the level as they are and keep that shape until an edit
 * rebuilds them. Saving walks the cells in index order and takes the tray places from the piece
 * list.
 */
#include "game/editor/edit_model.h"

#include <algorithm>
#include <cstdint>

#include "game/board/cell.h"
#include "game/board/hex_grid.h"
#include "game/board/level_data.h"

namespace Combyx {
namespace {

bool IsPieceKind(TileType t) { return t == TileType::Normal || t == TileType::Extra; }

bool IsKnownKind(TileType t) { return IsPieceKind(t) || t == TileType::Stone; }

// Tray places are read into floats, and the reader refuses any beyond its range, so a place
// worked out here from a wild file must be one that reloads as itself.
int32_t FromFloat(float f) {
    // NaN fails this comparison as well, and f != f then picks it out and makes it 0. Casting NaN
    // or an out-of-range float to int32_t would be undefined behaviour.
    if (!(f > -2147483648.0f)) return f != f ? 0 : INT32_MIN;
    if (f >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(f);
}

// Large values may round as floats: 2147483647 becomes 2147483648.0, which FromFloat turns back
// into INT32_MAX and the clamp cuts to 65536.
glm::ivec2 AsStored(glm::ivec2 p) {
    const auto clamp = [](int32_t v) {
        return std::clamp(v, -EditModel::MAX_TRAY_COORDINATE, EditModel::MAX_TRAY_COORDINATE);
    };
    return {clamp(FromFloat(static_cast<float>(p.x))), clamp(FromFloat(static_cast<float>(p.y)))};
}

}  // namespace

std::vector<glm::ivec2> EditModel::PieceModel::TrayFootprint() const {
    if (cells.empty()) return {};
    std::vector<glm::ivec2> offsets;
    offsets.reserve(cells.size());
    // Offsets are taken from the centre cell and keep the order of `cells`; TrayPlaceOf relies on
    // that order to look a cell up by index.
    for (const glm::ivec2 c : cells) offsets.push_back(HexGrid::Sub(c, cells.front()));
    return HexGrid::Translate(offsets, cells.front().x, pivot);
}

void EditModel::Clear() {
    m_cells.fill(EditCell{});
    m_pieces.clear();
}

void EditModel::Load(const LevelData& level) {
    Clear();
    for (const Cell& c : level.Grids) {
        const glm::ivec2 p{c.col, c.row};
        // When the level lists a position twice, the later entry wins. InGrid must come first,
        // since CellAt does no bounds check.
        if (InGrid(p) && IsKnownKind(c.Type)) CellAt(p) = EditCell{c.Type, c.id};
    }
    for (const PieceElement& element : level.Pieces) {
        PieceModel piece;
        piece.id = element.Id();
        piece.cells = element.Positions();
        piece.pivot = {FromFloat(element.Pivot().x), FromFloat(element.Pivot().y)};
        m_pieces.push_back(std::move(piece));
    }
}

const EditModel::PieceModel* EditModel::FindPiece(int32_t id) const {
    const auto it = std::find_if(m_pieces.begin(), m_pieces.end(), [id](const PieceModel& p) { return p.id == id; });
    return it == m_pieces.end() ? nullptr : &*it;
}

std::vector<int32_t> EditModel::Click(glm::ivec2 cell, Mode mode, int32_t pieceType, int32_t stoneType) {
    switch (mode) {
        case Mode::Piece: return ToggleTileType(cell, TileType::Normal, pieceType);
        case Mode::Stone: return ToggleTileType(cell, TileType::Stone, stoneType);
        case Mode::Extra: return ToggleTileType(cell, TileType::Extra, pieceType);
    }
    return {};
}

std::vector<int32_t> EditModel::ToggleTileType(glm::ivec2 cell, TileType type, int32_t id) {
    if (!InGrid(cell)) return {};
    EditCell& c = CellAt(cell);
    // Copied before the write below, because `c` refers into the grid and loses its old id there.
    std::vector<int32_t> ids{c.id};
    if (c.type != TileType::None) {
        // A filled cell is emptied whatever the mode, so changing its kind takes two clicks.
        c = EditCell{};
    } else {
        c = EditCell{type, id};
        ids.push_back(id);
    }
    // Must follow the write to the cell, as UpdatePieces gathers its cells from the grid.
    for (const int32_t i : ids) UpdatePieces(i);
    return ids;
}

bool EditModel::UpdatePieces(int32_t id) {
    const auto it = std::find_if(m_pieces.begin(), m_pieces.end(), [id](const PieceModel& p) { return p.id == id; });
    if (it != m_pieces.end()) m_pieces.erase(it);
    std::vector<glm::ivec2> cells = GetPieceCells(id);
    if (cells.empty()) return false;
    // The centre is the cell with the lowest index: of (2,1) at 15 and (1,5) at 12, it is (1,5).
    // It is copied here because the next line moves `cells` away.
    const glm::ivec2 pivot = cells.front();
    m_pieces.push_back(PieceModel{id, std::move(cells), pivot});
    return true;
}

std::vector<glm::ivec2> EditModel::GetPieceCells(int32_t id) const {
    std::vector<glm::ivec2> cells;
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
        const EditCell& c = m_cells[static_cast<size_t>(i)];
        if (IsPieceKind(c.type) && c.id == id) cells.push_back(PositionOf(i));
    }
    return cells;
}

std::vector<int32_t> EditModel::GetDeployedTileTypes(TileType type) const {
    std::vector<int32_t> ids;
    for (const EditCell& c : m_cells)
        if (c.type == type && std::find(ids.begin(), ids.end(), c.id) == ids.end()) ids.push_back(c.id);
    return ids;
}

bool EditModel::SetPivot(int32_t id, glm::ivec2 pivot) {
    for (PieceModel& p : m_pieces) {
        if (p.id != id) continue;
        // Stored as given; the limit on tray coordinates is applied only when ToLevelData writes
        // the place.
        p.pivot = pivot;
        return true;
    }
    return false;
}

glm::ivec2 EditModel::TrayPlaceOf(const PieceModel& piece, glm::ivec2 cell) {
    if (!piece.cells.empty() && piece.cells.front() == cell) return piece.pivot;
    const auto it = std::find(piece.cells.begin(), piece.cells.end(), cell);
    // A loaded piece may lack a cell that carries its id in the grid; that cell then stands for
    // itself.
    if (it == piece.cells.end()) return cell;
    return piece.TrayFootprint()[static_cast<size_t>(it - piece.cells.begin())];
}

LevelData EditModel::ToLevelData() const {
    LevelData level;
    std::vector<std::string> cells, pivots;
    std::vector<int32_t> written;
    for (int32_t i = 0; i < CELL_COUNT; ++i) {
        const EditCell& c = m_cells[static_cast<size_t>(i)];
        if (c.type == TileType::None) continue;
        const glm::ivec2 p = PositionOf(i);
        cells.push_back(Cell(c.id, c.type, p.x, p.y).Format());
        // Stones are written as cells but get no tray place, and a piece gets one only at its
        // first cell.
        if (!IsPieceKind(c.type) || std::find(written.begin(), written.end(), c.id) != written.end()) continue;
        written.push_back(c.id);
        // Null when the loaded grid has cells with an id that no loaded piece carries; the cell's
        // own position then serves as the pivot.
        const PieceModel* piece = FindPiece(c.id);
        // The first cell met here is the centre cell the file will give the piece.
        const glm::ivec2 pivot = piece ? AsStored(TrayPlaceOf(*piece, p)) : p;
        pivots.push_back(std::to_string(c.id) + ',' + std::to_string(pivot.x) + ',' + std::to_string(pivot.y));
    }
    level.cellData = std::move(cells);
    level.pivotData = std::move(pivots);
    return level;
}

std::string EditModel::ToJson() const { return ToLevelData().ToJson(); }

}  // namespace Combyx

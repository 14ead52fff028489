/*
 * Derives a piece's cell lists from its stored cells, all measured from the first one, the centre.
 */
#include "game/board/piece_element.h"

#include "game/board/hex_grid.h"

namespace Combyx {

std::vector<glm::ivec2> PieceElement::Offsets() const {
    std::vector<glm::ivec2> offsets;
    if (m_cells.empty()) return offsets;
    const glm::ivec2 centre{m_cells[0].col, m_cells[0].row};
    for (const Cell& c : m_cells) offsets.push_back(HexGrid::Sub({c.col, c.row}, centre));
    return offsets;
}

std::vector<glm::ivec2> PieceElement::Positions() const {
    std::vector<glm::ivec2> positions;
    for (const Cell& c : m_cells) positions.emplace_back(c.col, c.row);
    return positions;
}

std::vector<glm::ivec2> PieceElement::TrayFootprint() const {
    if (m_cells.empty()) return {};
    const auto offsets = Offsets();
    // The cast cuts fractions off, so a pivot of (2.7, 1.2) becomes cell (2, 1). Translate also
    // gets the centre's column, the one the offsets were taken from.
    const glm::ivec2 pivot{static_cast<int32_t>(m_pivot.x), static_cast<int32_t>(m_pivot.y)};
    return HexGrid::Translate(offsets, m_cells[0].col, pivot);
}

}  // namespace Combyx

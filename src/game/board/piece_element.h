#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "game/board/cell.h"

namespace Combyx {

// One piece of a level: its cells in file order (the first is the centre cell) and its tray place.
class PieceElement {
public:
    PieceElement(int32_t id, bool isExtra) : m_id(id), m_isExtra(isExtra) {}

    int32_t Id() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    bool IsExtra() const { return m_isExtra; }
    void SetIsExtra(bool isExtra) { m_isExtra = isExtra; }
    const std::vector<Cell>& Cells() const { return m_cells; }
    std::vector<Cell>& Cells() { return m_cells; }
    void SetCells(std::vector<Cell> cells) { m_cells = std::move(cells); }
    glm::vec2 Pivot() const { return m_pivot; }
    void SetPivot(glm::vec2 pivot) { m_pivot = pivot; }

    // The cells relative to the centre cell, in order (the first is (0, 0)); empty without cells.
    std::vector<glm::ivec2> Offsets() const;
    // The cells' own positions, in order.
    std::vector<glm::ivec2> Positions() const;
    // Where the piece rests in the tray: its shape moved to the pivot.
    std::vector<glm::ivec2> TrayFootprint() const;

private:
    int32_t m_id;
    bool m_isExtra;
    std::vector<Cell> m_cells;
    glm::vec2 m_pivot{0.0f, 0.0f};
};

}  // namespace Combyx

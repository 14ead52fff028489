#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Combyx {

// Flat-topped hexagons in columns; odd columns sit half a row higher. Stateless maths shared by
// the boards, the editor and the level tools.
class HexGrid {
public:
    // The one set of tile measures (board local units) every board, tool and view uses.
    static constexpr float EDGE_SIZE = 42.0f;
    static constexpr float WIDTH = 2.0f * EDGE_SIZE;            // corner to corner
    static constexpr float HEIGHT = 72.744f;                    // EDGE_SIZE × 1.732, as the art is drawn
    static constexpr float HALF_HEIGHT = HEIGHT / 2.0f;         // how much higher odd columns sit
    static constexpr float COLUMN_STEP = 1.5f * EDGE_SIZE;      // between neighbouring columns
    // Everything in the tray is drawn at this scale of the board's cells.
    static constexpr float SCALED_TILE = 0.53f;

    static bool IsOdd(int32_t col) { return (col & 1) != 0; }

    // Centre of a cell in the board's local space (z = 0), in 32-bit floats.
    static glm::vec3 GetLocalPosition(int32_t col, int32_t row);
    // The same for a position vector, components truncated to integers.
    static glm::vec3 GetLocalPosition(glm::vec2 position);
    // The cell whose hexagon holds a local point (the nearest centre), and the way back.
    static glm::ivec2 CellAt(glm::vec2 local);
    // A grid position held as floats (a map key) as integers, and back; the float form truncates
    // and keeps within the int range, so a wild value gives a wrong cell, never undefined behaviour.
    static glm::ivec2 ToCell(glm::vec2 position);
    static glm::vec2 ToPosition(glm::ivec2 cell) { return {static_cast<float>(cell.x), static_cast<float>(cell.y)}; }

    // The cells a shape covers with its centre cell moved to `target`. `offsets` are the shape's
    // cells relative to its centre cell where the shape is defined, with the centre in column
    // `centerCol`. Moving by an odd number of columns shifts the odd-offset cells by one row so
    // the shape keeps its form. The first entry is `target` when offsets[0] is (0, 0).
    static void Translate(std::span<const glm::ivec2> offsets, int32_t centerCol, glm::ivec2 target,
                          std::vector<glm::ivec2>& results);
    static std::vector<glm::ivec2> Translate(std::span<const glm::ivec2> offsets, int32_t centerCol,
                                             glm::ivec2 target);
    // The same rule for a board's float positions: `offsets` relative to the centre cell, which
    // is defined in column `centerCol`; appends to `results` after clearing it.
    static void Translate(std::span<const glm::vec2> offsets, float centerCol, glm::vec2 target,
                          std::vector<glm::vec2>& results);

    // Sums and differences of positions wrap instead of overflowing: level files may hold any
    // numbers, and a wild position must give a wrong cell rather than undefined behaviour.
    static glm::ivec2 Add(glm::ivec2 a, glm::ivec2 b);
    static glm::ivec2 Sub(glm::ivec2 a, glm::ivec2 b);

    // The six neighbours of a cell.
    static std::array<glm::ivec2, 6> Neighbours(glm::ivec2 cell);
    static bool AreNeighbours(glm::ivec2 a, glm::ivec2 b);
    // Whether the cells form one group through shared edges (an empty list is not connected).
    static bool IsConnected(std::span<const glm::ivec2> cells);
};

}  // namespace Combyx

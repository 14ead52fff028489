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
    static constexpr float EDGE_SIZE = 42.0f;
    static constexpr float HEIGHT = 72.744f;  // EDGE_SIZE × 1.732, as the art is drawn

    static bool IsOdd(int32_t col) { return (col & 1) != 0; }

    // Centre of a cell in the board's local space (z = 0), in 32-bit floats.
    static glm::vec3 GetLocalPosition(int32_t col, int32_t row);
    // The same for a position vector, components truncated to integers.
    static glm::vec3 GetLocalPosition(glm::vec2 position);

    // The cells a shape covers with its centre cell moved to `target`. `offsets` are the shape's
    // cells relative to its centre cell where the shape is defined, with the centre in column
    // `centerCol`. Moving by an odd number of columns shifts the odd-offset cells by one row so
    // the shape keeps its form. The first entry is `target` when offsets[0] is (0, 0).
    static void Translate(std::span<const glm::ivec2> offsets, int32_t centerCol, glm::ivec2 target,
                          std::vector<glm::ivec2>& results);
    static std::vector<glm::ivec2> Translate(std::span<const glm::ivec2> offsets, int32_t centerCol,
                                             glm::ivec2 target);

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

/*
 * Converts between cells and local positions, and moves and compares shapes on a grid whose odd
 * columns sit half a row higher. That half row is why so many steps depend on a column's parity:
 * positions, translation and neighbours must all use the same rule or shapes would break apart.
 * Integer sums go through Add and Sub, and floats become cells through ToCell, which keeps
 * out-of-range input defined.
 */
#include "game/board/hex_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Combyx {
namespace {
// Keeps the low 32 bits of a sum made in 64 bits, so 2147483647 + 1 becomes -2147483648 without
// signed overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

glm::ivec2 HexGrid::Add(glm::ivec2 a, glm::ivec2 b) {
    return {Wrap(int64_t{a.x} + b.x), Wrap(int64_t{a.y} + b.y)};
}

glm::ivec2 HexGrid::Sub(glm::ivec2 a, glm::ivec2 b) {
    return {Wrap(int64_t{a.x} - b.x), Wrap(int64_t{a.y} - b.y)};
}

glm::vec3 HexGrid::GetLocalPosition(int32_t col, int32_t row) {
    const float x = (1.5f * static_cast<float>(col) + 1.0f) * EDGE_SIZE;
    // Cell (0,0) has its centre at (42, 36.372) and cell (1,0) at (105, 72.744), half a row
    // higher.
    const float y = (static_cast<float>(row) + (IsOdd(col) ? 1.0f : 0.5f)) * HEIGHT;
    return {x, y, 0.0f};
}

glm::vec3 HexGrid::GetLocalPosition(glm::vec2 position) {
    const glm::ivec2 c = ToCell(position);
    return GetLocalPosition(c.x, c.y);
}

glm::ivec2 HexGrid::ToCell(glm::vec2 position) {
    const auto clamp = [](float v) {
        if (!(v == v)) return 0;  // NaN
        // This is the largest float below 2^31; casting anything greater to int32_t would be
        // undefined. NaN is caught first because it fails both comparisons.
        if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
        if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(v);
    };
    return {clamp(position.x), clamp(position.y)};
}

glm::ivec2 HexGrid::CellAt(glm::vec2 local) {
    // The column from x, then the row of that column and of its neighbours: the nearest centre
    // among them is the hexagon holding the point.
    const float colF = (local.x / EDGE_SIZE - 1.0f) / 1.5f;
    const int32_t col0 = ToCell(glm::vec2(std::floor(colF), 0.0f)).x;
    glm::ivec2 best{col0, 0};
    float bestD = std::numeric_limits<float>::max();
    // Columns narrow towards their corners and overlap in x, so the column estimate alone can be
    // one off. For x = 100 the estimate is 0.92, col0 is 0, and columns -1 to 2 are compared by
    // distance. On an exact tie the first cell tried wins.
    for (int32_t col = col0 - 1; col <= col0 + 2; ++col) {
        const float rowF = local.y / HEIGHT - (IsOdd(col) ? 1.0f : 0.5f);
        const int32_t row = ToCell(glm::vec2(0.0f, std::round(rowF))).y;
        for (int32_t r = row - 1; r <= row + 1; ++r) {
            const glm::vec3 c = GetLocalPosition(col, r);
            const float d = (c.x - local.x) * (c.x - local.x) + (c.y - local.y) * (c.y - local.y);
            if (d < bestD) {
                bestD = d;
                best = {col, r};
            }
        }
    }
    return best;
}

void HexGrid::Translate(std::span<const glm::ivec2> offsets, int32_t centerCol, glm::ivec2 target,
                        std::vector<glm::ivec2>& results) {
    results.clear();
    results.reserve(offsets.size());
    // Offset (1,0) from a centre in column 0 points half a row up. Moved to target (1,0), the
    // shift is +1 and the result is (2,1), again half a row up; without the shift it would be
    // (2,0), half a row down. Even offsets need no change.
    const bool oddMove = IsOdd(target.x) != IsOdd(centerCol);
    const int32_t shift = IsOdd(target.x) ? 1 : -1;
    for (const glm::ivec2& o : offsets) {
        glm::ivec2 p = o;
        if (oddMove && IsOdd(o.x)) p = Add(p, {0, shift});
        results.push_back(Add(p, target));
    }
}

std::vector<glm::ivec2> HexGrid::Translate(std::span<const glm::ivec2> offsets, int32_t centerCol,
                                           glm::ivec2 target) {
    std::vector<glm::ivec2> results;
    Translate(offsets, centerCol, target, results);
    return results;
}

void HexGrid::Translate(std::span<const glm::vec2> offsets, float centerCol, glm::vec2 target,
                        std::vector<glm::vec2>& results) {
    // One rule: the integer form does the work, the float form only converts.
    thread_local std::vector<glm::ivec2> in, out;
    // The scratch vectors keep their capacity between calls, and being per thread they are not
    // shared by concurrent callers.
    in.clear();
    for (const glm::vec2& o : offsets) in.push_back(ToCell(o));
    Translate(in, ToCell(glm::vec2(centerCol, 0.0f)).x, ToCell(target), out);
    results.clear();
    results.reserve(out.size());
    for (const glm::ivec2& p : out) results.push_back(ToPosition(p));
}

std::array<glm::ivec2, 6> HexGrid::Neighbours(glm::ivec2 c) {
    // The side columns meet a cell at its own row and the row below (even column) or above (odd).
    const int32_t side = IsOdd(c.x) ? 1 : -1;
    return {Add(c, {0, 1}),  Add(c, {0, -1}), Add(c, {-1, 0}),
            Add(c, {-1, side}), Add(c, {1, 0}), Add(c, {1, side})};
}

bool HexGrid::AreNeighbours(glm::ivec2 a, glm::ivec2 b) {
    const auto n = Neighbours(a);
    return std::find(n.begin(), n.end(), b) != n.end();
}

bool HexGrid::IsConnected(std::span<const glm::ivec2> cells) {
    if (cells.empty()) return false;
    // A flood fill from the first cell over list indices. Each index is marked when pushed, so it
    // is counted once. A cell is not its own neighbour, so a list of the same cell twice counts as
    // unconnected.
    std::vector<bool> reached(cells.size(), false);
    std::vector<size_t> stack{0};
    reached[0] = true;
    size_t count = 1;
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        for (size_t j = 0; j < cells.size(); ++j) {
            if (!reached[j] && AreNeighbours(cells[i], cells[j])) {
                reached[j] = true;
                ++count;
                stack.push_back(j);
            }
        }
    }
    return count == cells.size();
}

}  // namespace Combyx

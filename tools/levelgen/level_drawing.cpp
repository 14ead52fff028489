/*
 * Turns a board and a solution of it into a text picture. One character per cell is gathered in a
 * map keyed by column and row, the map gives the bounds, and the marks are then set into a grid of
 * spaces. Nothing is kept between calls.
 */
#include "level_drawing.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace levelgen {

std::string LevelDrawing::Draw(const Combyx::LevelData& level,
                               const std::vector<Combyx::LevelSolver::Placement>& solution) {
    std::map<std::pair<int, int>, char> marks;
    for (const Combyx::Cell& c : level.Grids) {
        if (c.IsNormal()) marks[{c.col, c.row}] = '.';
        if (c.IsStone()) marks[{c.col, c.row}] = '#';
    }
    // Runs after the board cells, so a piece's letter replaces the dot beneath it. Ids above 25
    // all show as Z.
    for (const auto& p : solution)
        for (const auto& q : p.cells) marks[{q.x, q.y}] = static_cast<char>('A' + std::clamp(p.pieceId, 0, 25));
    if (marks.empty()) return "(empty board)\n";
    int c0 = 1 << 30, c1 = -(1 << 30), r0 = 1 << 30, r1 = -(1 << 30);
    for (const auto& [pos, m] : marks) {
        c0 = std::min(c0, pos.first);
        c1 = std::max(c1, pos.first);
        r0 = std::min(r0, pos.second);
        r1 = std::max(r1, pos.second);
    }
    // The spans are taken in 64 bits because the difference of two far-apart ints can overflow.
    // The limit also keeps the int arithmetic below in range.
    if (int64_t{c1} - c0 > 200 || int64_t{r1} - r0 > 200) return "(board too large to draw)\n";
    // Two text lines per row; an odd column is drawn one line higher than an even one.
    const int lines = 2 * (r1 - r0 + 1) + 1;
    const int width = 3 * (c1 - c0 + 1);
    std::vector<std::string> out(lines, std::string(width, ' '));
    for (const auto& [pos, m] : marks) {
        const int line = 2 * (r1 - pos.second) + ((pos.first & 1) ? 0 : 1);
        out[line][3 * (pos.first - c0) + 1] = m;
    }
    std::string text;
    for (auto& l : out) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        // Lines left empty after trimming are dropped, not printed as blanks.
        if (!l.empty()) text += l + "\n";
    }
    return text;
}

}  // namespace levelgen

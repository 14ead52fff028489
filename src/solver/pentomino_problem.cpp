/*
 * Turns the tiling of a width by height rectangle with the twelve pentominoes into an exact cover
 * problem, and turns its covers back into pictures. Each placement of a piece becomes one option:
 * its five cells plus an item for the piece itself, so a cover fills every cell and uses every
 * piece once. Build makes the problem, and SolveAll runs it, counts covers and paints them for the
 * visitor. Both must number cells alike, and the piece item must stay last in its option, because
 * the painter reads it from there.
 */
#include "solver/pentomino_problem.h"

#include <algorithm>
#include <limits>
#include <array>
#include <set>
#include <utility>
#include <vector>

namespace solver {
namespace {

using Shape = std::vector<std::pair<int, int>>;

// One drawing per piece, 5 × 5 at most; '#' marks a cell.
constexpr std::array<const char*, 12> PIECES = {
    ".##|##.|.#.",  // F
    "#####",        // I
    "#...|####",    // L
    "##..|.###",    // N
    "##|##|#.",     // P
    "###|.#.|.#.",  // T
    "#.#|###",      // U
    "#..|#..|###",  // V
    "#..|##.|.##",  // W
    ".#.|###|.#.",  // X
    ".#..|####",    // Y
    "##.|.#.|.##",  // Z
};

// Index of X in PIECES; it has to move with the table's order, since the quarter restriction and
// the first branch both rely on it.
constexpr size_t X_PIECE = 9;

Shape Parse(const char* drawing) {
    Shape s;
    int x = 0, y = 0;
    for (const char* p = drawing; *p; ++p) {
        if (*p == '|') {
            ++y;
            x = 0;
            continue;
        }
        if (*p == '#') s.emplace_back(x, y);
        ++x;
    }
    return s;
}

// Shifts the shape so its smallest x and y are 0 and sorts its cells, so equal shapes compare
// equal in a set. The shape must not be empty.
Shape Normalise(Shape s) {
    int mx = s[0].first, my = s[0].second;
    for (auto [x, y] : s) {
        mx = std::min(mx, x);
        my = std::min(my, y);
    }
    for (auto& [x, y] : s) {
        x -= mx;
        y -= my;
    }
    std::sort(s.begin(), s.end());
    return s;
}

std::set<Shape> Orientations(const Shape& base) {
    std::set<Shape> all;
    Shape s = base;
    for (int flip = 0; flip < 2; ++flip) {
        for (int rot = 0; rot < 4; ++rot) {
            all.insert(Normalise(s));
            for (auto& [x, y] : s) std::tie(x, y) = std::pair(-y, x);
        }
        for (auto& [x, y] : s) x = -x;
    }
    return all;
}

}  // namespace

ExactCover PentominoProblem::Build(int width, int height, PentominoOptions options) {
    const int cells = width * height;
    // Cells are numbered along the short side first: the bit engine fills the lowest free cell,
    // and a narrow front keeps dead ends small.
    const auto cellItem = [&](int x, int y) { return height <= width ? x * height + y : y * width + x; };
    // All items are primary: 6 by 10 gives 60 cells and 12 pieces, 72 items. An area other than 60
    // has no cover.
    ExactCover problem(cells + static_cast<int>(PIECES.size()));
    std::vector<int> items;
    for (size_t piece = 0; piece < PIECES.size(); ++piece) {
        for (const Shape& shape : Orientations(Parse(PIECES[piece]))) {
            for (int oy = 0; oy < height; ++oy) {
                for (int ox = 0; ox < width; ++ox) {
                    items.clear();
                    for (auto [x, y] : shape) {
                        // Normalised cells are never negative, so only the far edges need a test;
                        // breaking leaves the list short, which rejects the placement below.
                        if (x + ox >= width || y + oy >= height) break;
                        items.push_back(cellItem(x + ox, y + oy));
                    }
                    if (items.size() != shape.size()) continue;
                    // X is the only piece with all the rectangle's symmetries; its centre is (1, 1).
                    if (options.oneQuarter && piece == X_PIECE &&
                        (2 * (ox + 1) > width - 1 || 2 * (oy + 1) > height - 1))
                        continue;
                    items.push_back(cells + static_cast<int>(piece));
                    problem.AddOption(items);
                }
            }
        }
    }
    if (options.xFirst) problem.SetFirstItems({cells + static_cast<int>(X_PIECE)});
    if (options.regionRule || options.regionMultiple) {
        std::vector<std::vector<int>> neighbours(cells);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Right and down links are enough, as SetRegionRule accepts pairs listed one way.
                if (x + 1 < width) neighbours[cellItem(x, y)].push_back(cellItem(x + 1, y));
                if (y + 1 < height) neighbours[cellItem(x, y)].push_back(cellItem(x, y + 1));
            }
        }
        problem.SetRegionRule(neighbours, 5, options.regionMultiple ? 5 : 1);
    }
    return problem;
}

PentominoProblem::Tilings PentominoProblem::SolveAll(int width, int height, const TilingVisitor& visit) {
    // With both sides even, X's centre is never on an axis: at width 10 the centres 1 to 4 mirror
    // to 8 to 5. So each tiling has four distinct images, exactly one in the kept quarter. An odd
    // side would allow a centre on its axis, and multiplying by four would overcount.
    const bool mirrors = width % 2 == 0 && height % 2 == 0;
    PentominoOptions options;
    options.oneQuarter = mirrors;
    options.xFirst = true;
    options.regionRule = true;
    ExactCover problem = Build(width, height, options);
    // The same numbering of cells as Build.
    const int cells = width * height;
    std::vector<int> cellX(cells), cellY(cells);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int item = height <= width ? x * height + y : y * width + x;
            cellX[item] = x;
            cellY[item] = y;
        }
    ExactCover::Visitor paint;
    std::vector<int> picture(cells), image(cells);
    if (visit) {
        paint = [&](std::span<const int> chosen) {
            for (int o : chosen) {
                const auto items = problem.OptionItems(o);
                // Piece items start at cells, so this is the index in PIECES.
                const int piece = items.back() - cells;
                for (size_t k = 0; k + 1 < items.size(); ++k)
                    picture[cellY[items[k]] * width + cellX[items[k]]] = piece;
            }
            if (!visit(picture)) return false;
            if (!mirrors) return true;
            // Bit 1 mirrors left to right, bit 2 top to bottom, and 3 does both; 0 is the picture
            // already shown.
            for (int flip = 1; flip < 4; ++flip) {
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const int mx = flip & 1 ? width - 1 - x : x;
                        const int my = flip & 2 ? height - 1 - y : y;
                        image[my * width + mx] = picture[y * width + x];
                    }
                if (!visit(image)) return false;
            }
            return true;
        };
    }
    const auto r = problem.Solve(std::numeric_limits<uint64_t>::max(), paint);
    return Tilings{mirrors ? 4 * r.solutions : r.solutions, r.nodes};
}

}  // namespace solver

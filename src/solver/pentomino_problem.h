#pragma once
#include <functional>
#include <span>

#include "solver/exact_cover.h"

namespace solver {

struct PentominoOptions {
    // Keep only the X piece's placements whose centre lies in the lower-left quarter (centre
    // lines included), which drops the rectangle's mirror images: 6 × 10 then has 2,339 tilings.
    bool oneQuarter = false;
    // Tell the solver that an empty region of fewer than five cells, or of a size not a multiple
    // of five, can never be filled.
    bool regionRule = false;
    bool regionMultiple = false;
    // Branch on the X piece first: with the quarter it has few places, and each cuts the board
    // into small pockets at once.
    bool xFirst = false;
};

// The twelve pentominoes on a width × height rectangle (width × height = 60), every rotation and
// reflection allowed: the standard yardstick for exact-cover solvers. Items are the cells
// (along the short side first) followed by the twelve pieces, all primary.
class PentominoProblem {
public:
    static ExactCover Build(int width, int height, PentominoOptions options = {});

    struct Tilings {
        uint64_t solutions = 0;
        uint64_t nodes = 0;
    };
    // A tiling as the piece (0 … 11, F I L N P T U V W X Y Z) on each cell, row by row.
    using TilingVisitor = std::function<bool(std::span<const int> pieceOfCell)>;
    // Every tiling. When both sides are even no tiling is its own mirror image and the X piece
    // never sits on a centre line, so the search covers X in one quarter only and each tiling
    // found stands for four: itself and its three mirror images. Otherwise the whole search runs.
    static Tilings SolveAll(int width, int height, const TilingVisitor& visit = {});
};

}  // namespace solver

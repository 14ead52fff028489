#pragma once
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
};

// The twelve pentominoes on a width × height rectangle (width × height = 60), every rotation and
// reflection allowed: the standard yardstick for exact-cover solvers. Items are the cells
// (along the short side first) followed by the twelve pieces, all primary.
class PentominoProblem {
public:
    static ExactCover Build(int width, int height, PentominoOptions options = {});
};

}  // namespace solver

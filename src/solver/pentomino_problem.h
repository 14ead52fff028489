#pragma once
#include "solver/exact_cover.h"

namespace solver {

// The twelve pentominoes on a width × height rectangle (width × height = 60), every rotation and
// reflection allowed: the standard yardstick for exact-cover solvers. Items are the cells
// (along the short side first) followed by the twelve pieces, all primary.
class PentominoProblem {
public:
    static ExactCover Build(int width, int height);
};

}  // namespace solver

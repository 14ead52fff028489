#pragma once
#include <string>

#include "game/board/level_solver.h"

namespace levelgen {

// Draws a board as text: flat-topped columns, odd columns half a line higher. Pieces show as
// letters (id 0 = A), stones as '#', uncovered board cells as '.'.
class LevelDrawing {
public:
    static std::string Draw(const Combyx::LevelData& level, const std::vector<Combyx::LevelSolver::Placement>& solution);
};

}  // namespace levelgen

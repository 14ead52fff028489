#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/board/level_grader.h"

namespace Combyx {

// Makes levels as the editor would save them: a board inside the editor's 9 × 7 grid cut into
// connected pieces, stones, decoy extras and a tray layout. A level made alone depends only on
// the seed and its number; the lobby's levels are then placed by grade within their group.
class LevelGenerator {
public:
    struct Plan {
        double difficulty = 0;  // 0 … 3: rises through each group of 90 and from group to group
        double targetGrade = 0; // the grade the pick aims at (LevelGrader)
        double minGrade = 0;    // candidates below it only when nothing else comes
        int pieces = 3;         // not counting extras
        int minSize = 2, maxSize = 3;
        int minCells = 0;       // board cells at least
        int exactCells = 0;     // board cells exactly, when set
        int stones = 0;
        int extras = 0;
        int maxSolutions = 1;
        bool forcedOnly = false;  // whether a level solved by forced moves alone will do
        double nodeQuantile = -1; // the tutorial picks by search nodes instead: which candidate
        bool symmetric = false;
    };
    struct Level {
        std::string text;  // the level file
        Plan plan;
        int cells = 0, pieces = 0, stones = 0, extras = 0;
        uint64_t solutions = 0, nodes = 0;
        LevelGrader::Grade grade;
    };

    static constexpr int STONE_TEMPLATES = 3;
    static constexpr int MAX_PIECES = 12;
    static constexpr int LOBBY_LEVELS = 270, GROUP_LEVELS = 90, ROW_LEVELS = 9;
    static constexpr int TUTORIAL_FIRST = 9000;
    static constexpr int MIN_PIECES_AFTER_10 = 4, MIN_CELLS_AFTER_10 = 10;
    // Grades each group runs through, from and to, and the lowest it takes while candidates allow:
    // each group starts a little below where the last ended.
    static constexpr double GROUP_GRADES[3][3] = {{2.3, 5.0, 0}, {4.75, 6.4, 4.45}, {6.2, 7.5, 6.1}};

    static Plan PlanFor(int level, uint64_t seed);
    static double TargetGrade(int level);
    // The middle level of every lobby row of nine but a group's first.
    static bool IsBreather(int level);
    // One level alone, as near the curve's grade for its number as the candidates come.
    static std::optional<Level> Generate(int level, uint64_t seed);
    // Levels 1 … 270 in lobby order: each group's levels sorted by grade into rising rows with
    // a breather in each. The same seed gives the same levels.
    static std::optional<std::vector<Level>> GenerateLobby(uint64_t seed);
    // The 90 levels of one group (0 … 2) in lobby order, as GenerateLobby places them.
    static std::optional<std::vector<Level>> GenerateGroup(int group, uint64_t seed);
};

}  // namespace Combyx

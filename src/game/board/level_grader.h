#pragma once
#include <cstdint>

#include "game/board/level_data.h"

namespace Combyx {

// Grades a level the way a person solves it rather than by search nodes. It places what it can
// deduce: a board cell only one piece can still reach, a piece that must be used and has one
// place left, and it rules out places that would leave a pocket no remaining pieces can fill.
// When nothing follows it guesses on the most constrained cell or piece and tries each choice.
// Guesses are counted as a player who tries the choices in random order would meet them; the
// grade puts the counts into one figure (docs/levels.md).
class LevelGrader {
public:
    struct Grade {
        int cells = 0, pieces = 0, extras = 0;
        int forced = 0;       // placements deduced from one cell or one place, on the solving line
        int regions = 0;      // rounds of ruling places out by the pockets they leave, on that line
        double guesses = 0;   // expected wrong trial placements at choice points, refutations included
        int depth = 0;        // most guesses open at once
        bool solved = false;  // a solution was found
        bool complete = true; // false when the budget ran out
        double effort = 0;    // the weighted count the grade is made of (exact, for comparing)
        double grade = 0;     // log2(1 + effort)
        // Solved by placements that follow from one cell or one place alone: no choice, no pocket.
        bool ForcedOnly() const { return solved && regions == 0 && depth == 0; }
    };

    // `level` must be initialized. `budget` bounds the deduction rounds of the whole search.
    static Grade Rate(const LevelData& level, uint64_t budget = 100000);
    // The weighted count from the counts, and the grade from that.
    static double Effort(int cells, int forced, int regions, double guesses, int depth);
    static double GradeOf(double effort);
};

}  // namespace Combyx

#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Combyx {

// Makes levels as the editor would save them: a board inside the editor's 9 × 7 grid cut into
// connected pieces, stones, decoy extras and a tray layout. Each level depends only on the seed
// and its number, so any range can be made again alone.
class LevelGenerator {
public:
    struct Plan {
        double difficulty = 0;  // 0 … 3: rises through each group of 90 and from group to group
        int pieces = 3;         // not counting extras
        int minSize = 2, maxSize = 3;
        int stones = 0;
        int extras = 0;
        int maxSolutions = 1;
        double nodeQuantile = 0.5;  // which of the acceptable candidates, by search nodes
        bool symmetric = false;
    };
    struct Level {
        std::string text;  // the level file
        Plan plan;
        int cells = 0, pieces = 0, stones = 0, extras = 0;
        uint64_t solutions = 0, nodes = 0;
    };

    static constexpr int STONE_TEMPLATES = 3;
    static constexpr int MAX_PIECES = 12;

    static Plan PlanFor(int level, uint64_t seed);
    static std::optional<Level> Generate(int level, uint64_t seed);
};

}  // namespace Combyx

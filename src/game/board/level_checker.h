#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace Combyx {

// Checks a level file against what the game, the editor and the hints rely on. Answers one
// line per fault; none means the level is sound.
class LevelChecker {
public:
    struct Rules {
        int32_t maxPieces = 12;        // extras included; piece ids index the piece colours
        int32_t stoneTemplates = 3;
        int32_t gridColumns = 9, gridRows = 7;    // the editor's board grid
        int32_t trayColumns = 17, trayRows = 7;   // the tray grid
        // The solver's search for one solution ends after this many placements, or when the flag
        // is set (a fault says so).
        uint64_t nodeBudget = std::numeric_limits<uint64_t>::max();
        const std::atomic<bool>* stop = nullptr;
    };

    static std::vector<std::string> Check(std::string_view text, std::string_view name, const Rules& rules);
    static std::vector<std::string> Check(std::string_view text, std::string_view name) {
        return Check(text, name, Rules{});
    }
};

}  // namespace Combyx

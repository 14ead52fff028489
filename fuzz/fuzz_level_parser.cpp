// Feeds arbitrary text to the level reader, then builds and solves what it read: none of it may
// crash, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/board/level_data.h"
#include "game/board/level_solver.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto level = Combyx::LevelData::Parse(text, "fuzz");
    if (!level) return 0;
    level->Initialize(Combyx::LevelData::Limits{12, 3});
    for (const auto& piece : level->Pieces) (void)piece.TrayFootprint();
    // Solving is bounded: at most 63-cell boards come from the editor, but the fuzzer may write
    // any size, so keep the search short.
    if (level->Grids.size() <= 64) {
        Combyx::LevelSolver solver(*level);
        (void)solver.Solve(16);
    }
    (void)Combyx::LevelData::Parse(level->ToJson(), "again");
    return 0;
}

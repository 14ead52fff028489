#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/board/level_data.h"
#include "game/board/level_solver.h"

namespace {

std::vector<Combyx::LevelData> ShippedLevels() {
    namespace fs = std::filesystem;
    std::vector<Combyx::LevelData> levels;
    const fs::path dir = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        if (auto level = Combyx::LevelData::Parse(s.str(), e.path().filename().string())) {
            level->Initialize();
            levels.push_back(std::move(*level));
        }
    }
    return levels;
}

// All solutions of every shipped level, building each level's problem as the tools do.
void BM_AllShippedLevels(benchmark::State& state) {
    const auto levels = ShippedLevels();
    uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        solutions = nodes = 0;
        for (const auto& level : levels) {
            Combyx::LevelSolver solver(level);
            const auto r = solver.Solve();
            solutions += r.solutions;
            nodes += r.nodes;
        }
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (levels.size() < 272) state.SkipWithError("shipped levels missing");
}
BENCHMARK(BM_AllShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

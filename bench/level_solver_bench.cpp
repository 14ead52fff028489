/*
 * Times the bulk jobs over the whole level set: solving, grading and generating. The first two
 * read the level files from the source tree once, before timing, and their loops then only read
 * the parsed levels. Generation needs no files and makes its levels inside the loop. All three
 * compare their level count with 272 at the end and report an error on a shortfall, so the time of
 * a partial set isn't taken for a result.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/board/level_data.h"
#include "game/board/level_generator.h"
#include "game/board/level_grader.h"
#include "game/board/level_solver.h"

namespace {

// Files without the .json extension are skipped, and a level that fails to parse is left out
// without a message; the callers notice it by the count. A missing folder makes directory_iterator
// throw.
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
            // Done here once, so the levels are ready to use and the callers can hold them as
            // const.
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
        // Reset every round, so the counters show one pass over the levels and not a sum that
        // grows with the number of iterations.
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
    // 272 is the 270 lobby levels plus 9000 and 9001. Extra files are accepted.
    if (levels.size() < 272) state.SkipWithError("shipped levels missing");
}
BENCHMARK(BM_AllShippedLevels)->Unit(benchmark::kMillisecond);

// Grading every shipped level as `combyx-levels stats` does. Goal: under 1 s.
void BM_GradeAllShippedLevels(benchmark::State& state) {
    const auto levels = ShippedLevels();
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& level : levels) total += Combyx::LevelGrader::Rate(level).grade;
        benchmark::DoNotOptimize(total);
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["mean_grade"] = total / static_cast<double>(levels.size());
    if (levels.size() < 272) state.SkipWithError("shipped levels missing");
}
BENCHMARK(BM_GradeAllShippedLevels)->Unit(benchmark::kMillisecond);

// Making all 272 levels as `combyx-levels generate` does for the shipped content. Goal: under 10 s.
void BM_GenerateAllLevels(benchmark::State& state) {
    size_t made = 0;
    for (auto _ : state) {
        const auto lobby = Combyx::LevelGenerator::GenerateLobby(1);
        // A failed lobby counts as 0 levels. Each of the two extra levels adds 1 if it was made,
        // so a full run gives 270 + 2 = 272.
        made = lobby ? lobby->size() : 0;
        for (int level : {9000, 9001}) made += Combyx::LevelGenerator::Generate(level, 1).has_value();
        benchmark::DoNotOptimize(made);
    }
    state.counters["levels"] = static_cast<double>(made);
    if (made != 272) state.SkipWithError("levels missing");
}
// Fixed at one pass, because a single one may take seconds.
BENCHMARK(BM_GenerateAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

#include <benchmark/benchmark.h>

#include <string>

#include "solver/exact_cover.h"
#include "solver/pentomino_problem.h"

namespace {

// All 9,356 tilings of the 6 × 10 rectangle by the twelve pentominoes.
// Args: engine (1 bits, 0 links), region rule (0 none, 1 at least five cells, 2 also a multiple of
// five), one quarter of the X piece's placements (the count is then a quarter, 2,339), X branched
// on first.
void BM_PentominoSixByTen(benchmark::State& state) {
    solver::PentominoOptions options;
    options.regionRule = state.range(1) >= 1;
    options.regionMultiple = state.range(1) >= 2;
    options.oneQuarter = state.range(2) != 0;
    options.xFirst = state.range(3) != 0;
    solver::ExactCover problem = solver::PentominoProblem::Build(10, 6, options);
    problem.SetEngine(state.range(0) ? solver::ExactCover::Engine::Bits : solver::ExactCover::Engine::Links);
    std::string label = state.range(0) ? "bits" : "links";
    if (state.range(1)) label += state.range(1) == 1 ? " regions>=5" : " regions%5";
    if (options.oneQuarter) label += " quarter";
    if (options.xFirst) label += " x-first";
    state.SetLabel(label);
    uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        const auto r = problem.Solve();
        solutions = r.solutions;
        nodes = r.nodes;
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (solutions != (options.oneQuarter ? 2339u : 9356u)) state.SkipWithError("wrong tiling count");
}
BENCHMARK(BM_PentominoSixByTen)
    ->ArgNames({"bits", "regions", "quarter", "xfirst"})
    ->Args({1, 0, 0, 0})
    ->Args({1, 1, 0, 0})
    ->Args({1, 2, 0, 0})
    ->Args({1, 0, 1, 0})
    ->Args({1, 1, 1, 0})
    ->Args({1, 0, 1, 1})
    ->Args({1, 1, 1, 1})
    ->Args({1, 2, 1, 1})
    ->Args({0, 0, 0, 0})  // the links engine takes no region rule and no first item
    ->Args({0, 0, 1, 0})
    ->Unit(benchmark::kMillisecond);

// All 9,356 as the problem layer counts them: X first in one quarter, each tiling with its three
// mirror images.
void BM_PentominoSixByTenAll(benchmark::State& state) {
    uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        const auto t = solver::PentominoProblem::SolveAll(10, 6);
        solutions = t.solutions;
        nodes = t.nodes;
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (solutions != 9356u) state.SkipWithError("wrong tiling count");
}
BENCHMARK(BM_PentominoSixByTenAll)->Unit(benchmark::kMillisecond);

}  // namespace

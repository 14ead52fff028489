#include <benchmark/benchmark.h>

#include "solver/exact_cover.h"
#include "solver/pentomino_problem.h"

namespace {

// All 9,356 tilings of the 6 × 10 rectangle by the twelve pentominoes.
void BM_PentominoSixByTen(benchmark::State& state) {
    solver::ExactCover problem = solver::PentominoProblem::Build(10, 6);
    problem.SetEngine(state.range(0) ? solver::ExactCover::Engine::Bits : solver::ExactCover::Engine::Links);
    state.SetLabel(state.range(0) ? "bits" : "links");
    uint64_t solutions = 0, nodes = 0;
    for (auto _ : state) {
        const auto r = problem.Solve();
        solutions = r.solutions;
        nodes = r.nodes;
        benchmark::DoNotOptimize(solutions);
    }
    state.counters["solutions"] = static_cast<double>(solutions);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (solutions != 9356) state.SkipWithError("wrong tiling count");
}
BENCHMARK(BM_PentominoSixByTen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

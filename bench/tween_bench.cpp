#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tween_manager.h"
#include "runtime/tween/tweens.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counts heap allocations so the benchmark can show that stepping allocates nothing.
// (Replacing the global operator new is one-per-program: other benchmarks may read the counter.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// 500 objects each moving, scaling or punching forever, as while a player drags pieces over a board.
void BM_StepTweens(benchmark::State& state) {
    rt::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* go = rt::GameObject::Create("tile");
        switch (i % 3) {
            case 0:
                rt::Tweens::LocalMove(go->transform(), {1.0f, 2.0f, 0.0f}, 0.7f).SetLoops(rt::Tween::ENDLESS, rt::LoopType::Yoyo);
                break;
            case 1:
                rt::Tweens::Scale(go->transform(), 1.5f, 0.4f).SetEase(rt::Ease::OutBack).SetLoops(rt::Tween::ENDLESS);
                break;
            default:
                rt::Tweens::PunchScale(go->transform(), glm::vec3(0.075f), 1.0f).SetLoops(rt::Tween::ENDLESS);
                break;
        }
    }
    rt::TweenManager* manager = rt::TweenManager::Instance();
    manager->Step(1.0f / 60.0f, 1.0f / 60.0f);
    const long long before = g_allocations.load();
    for (auto _ : state) manager->Step(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["allocs_per_step"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(manager->ActiveCount());
}
BENCHMARK(BM_StepTweens)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same through a whole engine frame (the tween hook plus the frame around it).
void BM_EngineFrameWithTweens(benchmark::State& state) {
    rt::Engine engine;
    for (int i = 0; i < 500; ++i) {
        auto* go = rt::GameObject::Create("tile");
        rt::Tweens::LocalMove(go->transform(), {1.0f, 2.0f, 0.0f}, 0.7f).SetLoops(rt::Tween::ENDLESS, rt::LoopType::Yoyo);
    }
    engine.Step(1.0f / 60.0f);
    const long long before = g_allocations.load();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineFrameWithTweens)->Unit(benchmark::kMicrosecond);

// A piece's landing: a five-step sequence built and thrown away.
void BM_BuildAndKillSequence(benchmark::State& state) {
    rt::Engine engine;
    auto* go = rt::GameObject::Create("piece");
    rt::Transform& t = go->transform();
    int calls = 0;
    for (auto _ : state) {
        rt::Sequence s = rt::Tweens::NewSequence(go);
        s.Append(rt::Tweens::Move(t, {1, 2, 0}, 0.2f))
            .Join(rt::Tweens::Scale(t, 1.0f, 0.2f))
            .Append(rt::Tweens::PunchScale(t, glm::vec3(0.02f), 0.3f))
            .AppendInterval(0.1f)
            .AppendCallback([&calls] { ++calls; });
        s.Kill();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_BuildAndKillSequence)->Unit(benchmark::kNanosecond);

}  // namespace

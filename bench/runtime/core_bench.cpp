/*
 * Times an engine step over many components whose update is empty, so the figure is the loop's own
 * cost, and a message sent to listeners that only add to a counter.
 */
#include <benchmark/benchmark.h>

#include "runtime/core/behaviour.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"

namespace {
struct Idle : rt::Behaviour {
    void Update() override {}
};

// One frame of the loop with 10,000 active components that do nothing.
void BM_FrameWith10kIdleComponents(benchmark::State& state) {
    rt::Engine engine;
    for (int i = 0; i < 10000; ++i) rt::GameObject::Create("o")->AddComponent<Idle>();
    // One step runs untimed, so whatever the first frame does once stays out of the figures.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
}
BENCHMARK(BM_FrameWith10kIdleComponents)->Unit(benchmark::kMicrosecond);

// A broadcast to 10 listeners.
void BM_BroadcastTo10Listeners(benchmark::State& state) {
    int hits = 0;
    for (int i = 0; i < 10; ++i) rt::Messenger::AddListener<int>("UPDATE_DROP_COUNT", [&hits](int v) { hits += v; });
    for (auto _ : state) rt::Messenger::Broadcast<int>("UPDATE_DROP_COUNT", 1);
    benchmark::DoNotOptimize(hits);
    // The listeners hold a reference to the local hits, so they must go before it does.
    rt::Messenger::Cleanup();
}
BENCHMARK(BM_BroadcastTo10Listeners);
}  // namespace

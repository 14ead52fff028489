// Game-flow hot paths: a state machine's fixed step and pool reuse.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/log.h"
#include "framework/core/state_machine.h"
#include "framework/fx/object_pool_manager.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"

namespace {
class BenchMachine : public Kestu::StateMachine {
public:
    using StateMachine::FixedUpdate;
};

class BenchPiece : public rt::Behaviour {
public:
    std::unique_ptr<rt::Component> Clone() const override { return std::make_unique<BenchPiece>(); }
};

// One fixed step of a machine whose state waits for its time, as the play states do.
void BM_StateMachineFixedStep(benchmark::State& state) {
    rt::Engine engine;
    auto* sm = rt::GameObject::Create("Play")->AddComponent<BenchMachine>();
    int fired = 0;
    sm->AddState("play", [&](double t) { return t >= 1e9 && ++fired > 0; });
    sm->SetState("play");
    for (auto _ : state) sm->FixedUpdate();
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_StateMachineFixedStep);

// A fixed step that changes state every time (leave, enter, trace line filtered out).
void BM_StateMachineFixedStepWithChange(benchmark::State& state) {
    const auto level = Kestu::Log::GetLevel();
    Kestu::Log::SetLevel(Kestu::Log::Level::Warn);
    rt::Engine engine;
    auto* sm = rt::GameObject::Create("Play")->AddComponent<BenchMachine>();
    int enters = 0;
    sm->AddState("a", [&](double) { return sm->SetState("b") != nullptr; }, [&] { ++enters; });
    sm->AddState("b", [&](double) { return sm->SetState("a") != nullptr; }, [&] { ++enters; });
    sm->SetState("a");
    for (auto _ : state) sm->FixedUpdate();
    benchmark::DoNotOptimize(enters);
    Kestu::Log::SetLevel(level);
}
BENCHMARK(BM_StateMachineFixedStepWithChange);

// Hands out 100 copies of one template and returns them all, with the cache already grown.
void BM_PoolHandOutAndReturn100(benchmark::State& state) {
    rt::Engine engine;
    auto* holder = rt::GameObject::Create("[templates]", nullptr, false);
    auto* tmpl = rt::GameObject::Create("Tile", &holder->transform());
    tmpl->AddComponent<BenchPiece>();
    rt::GameObject::Create("Pool")->AddComponent<Kestu::ObjectPoolManager>();
    std::vector<rt::GameObject*> out(100);
    auto cycle = [&] {
        for (auto& o : out) o = Kestu::ObjectPoolManager::InstantiateWithPool(tmpl);
        for (auto* o : out) Kestu::ObjectPoolManager::DestroyWithPool(o);
    };
    cycle();
    for (auto _ : state) cycle();
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PoolHandOutAndReturn100);
}  // namespace

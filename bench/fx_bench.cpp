/*
 * Times effects on a live engine stepped at 60 frames a second: a steady load of looping emitters
 * and tweeners that is stepped and drawn, and a batch of pooled effects that is handed out and
 * started. Both cases build their scene first and bring it to a settled state before the timed
 * loop, so setup and first-time growth stay out of the figures. The pooled case also depends on
 * its effects finishing between rounds, since the next round takes the same copies again.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "framework/fx/particle_system_player.h"
#include "framework/tween/position_tweener.h"
#include "framework/tween/scale_tweener.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/particles/particle_system.h"
#include "runtime/render/draw_list.h"
#include "runtime/template/templates.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Each 1.5 s cycle emits 40 particles at once and 30 × 1.5 = 45 over time. Looping keeps the load
// from running dry, and the fixed seed keeps runs comparable.
void Burst(rt::ParticleSystem* ps) {
    ps->m_looping = true;
    ps->m_duration = 1.5f;
    ps->m_rateOverTime = 30;
    ps->m_bursts = {{0, 40}};
    ps->m_startLifetime = {0.8f, 1.6f};
    ps->m_startSpeed = {2, 6};
    ps->m_gravity = {0, -6};
    ps->m_drag = 1.2f;
    ps->m_sizeOverLifetime = {0.5f, 1, 0};
    ps->m_colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    ps->m_seed = 3;
}

// A busy screen: 20 looping particle systems and 10 framework tweeners, stepped and drawn.
void BM_StepParticlesAndTweeners(benchmark::State& state) {
    rt::Engine engine;
    for (int i = 0; i < 20; ++i) {
        auto* ps = rt::GameObject::Create("fx" + std::to_string(i))->AddComponent<rt::ParticleSystem>();
        Burst(ps);
        ps->Play();
    }
    for (int i = 0; i < 10; ++i) {
        auto* go = rt::GameObject::Create("ui" + std::to_string(i));
        // Odd objects get a scale tween and even ones a position tween, five of each. The cast
        // gives both branches of the conditional one common pointer type.
        Kestu::Tween::Tweener* t = i % 2 ? static_cast<Kestu::Tween::Tweener*>(
                                               Kestu::Tween::ScaleTweener::Begin(go, 0.4f, glm::vec3(1.2f)))
                                         : Kestu::Tween::PositionTweener::Begin(go, 0.7f, {1, 2, 0});
        // Ping-pong keeps the tweens running back and forth, otherwise they would end after 0.4 or
        // 0.7 s and leave nothing to measure.
        t->m_loopStyle = Kestu::Tween::LoopStyle::PingPong;
    }
    // 120 steps are 2 s, longer than the 1.5 s cycle and the longest lifetime of 1.6 s, so the
    // first particles have died by then.
    for (int i = 0; i < 120; ++i) engine.Step(FRAME);  // reach a steady state
    rt::DrawList list({1080, 1920});
    size_t particles = 0;
    for (auto _ : state) {
        engine.Step(FRAME);
        list.Clear({1080, 1920});
        list.SetCamera(rt::Camera({0, 0}, 9.6f, {1080, 1920}));
        rt::ParticleSystem::DrawAll(list);
        // Four vertices make one particle's quad. The list is cleared every round, so this is the
        // count of the last frame alone.
        particles = list.Vertices().size() / 4;
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["particles"] = static_cast<double>(particles);
}
BENCHMARK(BM_StepParticlesAndTweeners)->Unit(benchmark::kMicrosecond);

// Fifty effects handed out by a warm pool in one frame, then the frame that starts them.
void BM_PlayFiftyEffects(benchmark::State& state) {
    rt::Engine engine;
    rt::Templates::Install(engine);
    // The holder is created inactive, so the template under it doesn't play in the scene itself.
    auto* holder = rt::GameObject::Create("[templates]", nullptr, false);
    auto* effect = rt::GameObject::Create("Pop", &holder->transform());
    effect->AddComponent<Kestu::ParticleSystemPlayer>();
    for (int i = 0; i < 2; ++i) {
        auto* ps = rt::GameObject::Create("ps", &effect->transform())->AddComponent<rt::ParticleSystem>();
        ps->m_duration = 0.5f;
        ps->m_rateOverTime = 0;
        ps->m_bursts = {{0, 12}};
        ps->m_startLifetime = {0.4f, 0.5f};
    }
    rt::GameObject::Create("Pool")->AddComponent<Kestu::ObjectPoolManager>();
    Kestu::Scene::InitializeSingleton();
    std::vector<rt::GameObject*> warm;
    // All 50 are taken before any is given back, which forces the pool to make 50 separate copies.
    // Returning them leaves enough for a whole timed round.
    for (int i = 0; i < 50; ++i) warm.push_back(Kestu::ObjectPoolManager::InstantiateVfx(effect, {0, 0, 0}));
    for (auto* go : warm) Kestu::ObjectPoolManager::DestroyWithPool(go);
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) Kestu::ObjectPoolManager::InstantiateVfx(effect, {i * 0.1f, 0, 0});
        engine.Step(FRAME);
        state.PauseTiming();
        // 40 steps are about 0.67 s, past the 0.5 s duration and longest lifetime. With fewer,
        // copies could still be out when the next round asks for 50.
        for (int i = 0; i < 40; ++i) engine.Step(FRAME);  // they run out and return themselves
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayFiftyEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

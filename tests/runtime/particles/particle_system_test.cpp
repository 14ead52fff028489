/*
 * Runs a particle system on simulated time and checks its emission, life curves, motion, limits
 * and drawing. Play emits the bursts due at time 0 at once; frames stepped by the Harness then age
 * the particles, emit more and remove the expired. Ranges with equal ends give exact values, so
 * counts and sizes can be worked out by hand.
 */
#include "runtime/particles/particle_system.h"

#include <gtest/gtest.h>

#include "runtime/core/game_object.h"
#include "runtime/render/draw_list.h"
#include "support/harness.h"

using rt::ParticleSystem;
using testing_support::Harness;

namespace {
// Members are initialised in order: the harness first, then the object, then the component on it.
// The constructor then turns off steady emission, so a test gets only the particles it asks for.
struct ParticleTest : ::testing::Test {
    Harness h;
    rt::GameObject* go = rt::GameObject::Create("Effect");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    ParticleTest() {
        ps->m_seed = 7;
        ps->m_rateOverTime = 0;
        ps->m_startLifetime = {1, 1};
    }
};
}  // namespace

TEST_F(ParticleTest, BurstsComeOutAtOnceAndRateOverTheDuration) {
    ps->m_bursts = {{0, 12}, {0.5f, 5}};
    ps->m_rateOverTime = 20;
    ps->m_duration = 1;
    ps->m_startLifetime = {3, 3};
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 12u);  // before any frame
    h.StepSeconds(0.5f, 0.05f);
    // The burst at 0.5 s is due by now, and a rate of 20 over 0.5 s adds 10.
    EXPECT_EQ(ps->ParticleCount(), 12u + 5u + 10u);
    h.StepSeconds(1.0f, 0.05f);
    EXPECT_EQ(ps->ParticleCount(), 12u + 5u + 20u);  // emission ends with the duration
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // Time is now 0.5 + 1.0 + 2.4 = 3.9 s, just short of the last death at 4 s; the next 0.2 s
    // passes it.
    h.StepSeconds(2.4f, 0.05f);  // the last were born at 1 s and live 3 s
    EXPECT_TRUE(ps->IsAlive());
    h.StepSeconds(0.2f, 0.05f);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, LoopingRunsBurstEveryRound) {
    ps->m_bursts = {{0, 3}};
    ps->m_duration = 0.5f;
    ps->m_looping = true;
    ps->m_startLifetime = {5, 5};
    ps->Play();
    h.StepSeconds(1.2f, 0.05f);
    EXPECT_EQ(ps->ParticleCount(), 9u);  // at 0, 0.5 and 1.0
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleTest, SizeAndColourFollowTheLifeCurves) {
    ps->m_bursts = {{0, 1}};
    ps->m_startSize = {0.4f, 0.4f};
    ps->m_sizeOverLifetime = {1, 0.5f, 0};
    ps->m_startColor = {1, 0.5f, 0, 1};
    ps->m_colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    ps->Play();
    h.StepSeconds(0.25f, 0.05f);
    const auto& p = ps->Particles().at(0);
    // A quarter through a life of 1 s, the size curve 1, 0.5, 0 stands halfway between its first
    // two points: 0.75.
    EXPECT_NEAR(ps->SizeAt(p), 0.4f * 0.75f, 1e-4f);
    EXPECT_NEAR(ps->ColorAt(p).a, 0.75f, 1e-4f);
    EXPECT_NEAR(ps->ColorAt(p).g, 0.5f, 1e-4f);
    h.StepSeconds(0.8f, 0.05f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, ParticlesLiveInWorldSpaceAndFollowGravity) {
    go->transform().SetPosition({2, 3, 0});
    ps->m_bursts = {{0, 1}};
    ps->m_startSpeed = {0, 0};
    ps->m_gravity = {0, -10};
    ps->Play();
    EXPECT_EQ(ps->Particles()[0].position, glm::vec2(2, 3));
    // Moving the emitter after the burst must not drag the particle along.
    go->transform().SetPosition({-5, 0, 0});
    h.Step(10, 0.05f);
    const glm::vec2 p = ps->Particles()[0].position;
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    // Half a second at 10 units/s² falls about 1.25; the bound of 1 leaves room for the error of
    // stepping.
    EXPECT_LT(p.y, 3.0f - 1.0f);
}

TEST_F(ParticleTest, CapsRecoloursAndParksWhenSwitchedOff) {
    ps->m_maxParticles = 5;
    ps->m_palette = {{0, 0, 1, 1}};
    ps->m_bursts = {{0, 20}};
    ps->SetStartColor({0, 1, 0, 1});
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 5u);
    // The start colour set by the call wins over the blue palette.
    for (const auto& p : ps->Particles()) EXPECT_EQ(p.color, (rt::Color{0, 1, 0, 1}));
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, SeededSystemRepeatsItselfAndDrawsOneQuadEach) {
    ps->m_bursts = {{0, 6}};
    ps->m_startSpeed = {1, 3};
    ps->m_shapeRadius = 0.5f;
    ps->Play();
    // A copy, since the second Play refills the system's own list.
    const auto first = ps->Particles();
    ps->Stop(true);
    ps->Play();
    ASSERT_EQ(ps->ParticleCount(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(ps->Particles()[i].velocity, first[i].velocity);

    rt::DrawList list({100, 100});
    list.SetCamera(rt::Camera({0, 0}, 5, {100, 100}));
    ParticleSystem::DrawAll(list);
    EXPECT_EQ(list.Vertices().size(), 4 * first.size());
    // Particles of size zero are still alive but add no vertices.
    ps->m_sizeOverLifetime = {0};
    rt::DrawList none({100, 100});
    ps->Draw(none);
    EXPECT_TRUE(none.Vertices().empty());
}

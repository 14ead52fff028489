/*
 * Steps frames by hand to check pooled particle effects, the camera shake and the staggered
 * switching on of objects. EffectTest builds a template with two particle systems and a sound, and
 * its tests follow a copy from the pool through playing to its return. ShakeTest puts camera and
 * shake on one object and compares the orthographic size with what it was before. StaggerTest
 * counts which targets are on after each frame. Time moves only through the harness, so frame
 * length and frame count decide each result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/camera_shake.h"
#include "framework/fx/delayed_active.h"
#include "framework/fx/object_pool_manager.h"
#include "framework/fx/particle_system_player.h"
#include "framework/sound/sound_manager.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/time.h"
#include "runtime/template/templates.h"
#include "runtime/ui/scene_camera.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::ObjectPoolManager;
using Kestu::ParticleSystemPlayer;
using testing_support::Harness;

namespace {

// The harness is declared first, so it is built before the audio engine that follows its frames
// and destroyed after it.
struct EffectTest : ::testing::Test {
    Harness h;
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    Kestu::Sound::SoundManager* sound = nullptr;
    rt::GameObject* effect = nullptr;

    // The order matters: the sound manager and the pool have to exist before the first copy plays,
    // and the template is built last from parts that never wake.
    EffectTest() {
        rt::Templates::Install(h.Engine());
        audio.FollowFrames(h.Engine());
        sound = rt::GameObject::Create("Sound")->AddComponent<Kestu::Sound::SoundManager>();
        sound->m_maxFxBuffer = 4;
        sound->Initialize(nullptr);
        rt::GameObject::Create("Pool")->AddComponent<ObjectPoolManager>();
        Kestu::Scene::InitializeSingleton();

        // An effect template as the loader keeps it: inactive, never awake.
        auto* holder = rt::GameObject::Create("[templates]", nullptr, false);
        // The template's own switch is on, but its parent is off, so it is inactive in the
        // hierarchy.
        effect = rt::GameObject::Create("Burst", &holder->transform());
        auto* player = effect->AddComponent<ParticleSystemPlayer>();
        // 2400 samples at 8000 Hz make a clip of 0.3 s. Its name "pop" is also the group name that
        // Pops() looks up.
        player->m_sfxClip.Set("Sounds/pop", std::const_pointer_cast<rt::AudioClip>(rt::AudioClip::FromSamples(
                                                  "pop", 8000, 1, std::vector<int16_t>(2400, 100))));
        // Two lengths are used so that a return after the shorter one would be noticed: the copy
        // has to stay out for 1.5 s, not 1.
        for (float duration : {1.0f, 1.5f}) {
            auto* child = rt::GameObject::Create(duration == 1.0f ? "Sparks" : "Confetti", &effect->transform());
            auto* ps = child->AddComponent<rt::ParticleSystem>();
            ps->m_duration = duration;
            // With no steady rate and a single burst of 4 at time zero, a system that has just
            // played holds exactly 4 particles. Equal lifetime limits of 0.8 s keep them all alive
            // over the few frames checked.
            ps->m_rateOverTime = 0;
            ps->m_bursts = {{0, 4}};
            ps->m_startColor = {1, 1, 1, 1};
            ps->m_startLifetime = {0.8f, 0.8f};
            // Confetti alone is coloured; Sparks stays white and serves as the control.
            if (duration == 1.5f) player->m_coloringTargets.emplace_back(ps);
        }
    }

    // A clip that has not played yet has no group, which counts as zero.
    size_t Pops() {
        const auto* g = sound->FindGroup("pop");
        return g ? g->m_list.size() : 0;
    }
    // The child must exist under that name, since the result of Find is used without a check.
    static rt::ParticleSystem* System(rt::GameObject* copy, const char* name) {
        return copy->transform().Find(name)->gameObject().GetComponent<rt::ParticleSystem>();
    }
};

}  // namespace

TEST_F(EffectTest, PlaysWhenHandedOutAndReturnsAfterItsLongestSystem) {
    rt::GameObject* copy = ObjectPoolManager::InstantiateVfx(effect, {1, 2, 0});
    ASSERT_NE(copy, nullptr);
    auto* player = copy->GetComponent<ParticleSystemPlayer>();
    EXPECT_EQ(Pops(), 0u);  // making the copy played nothing
    constexpr float DT = 0.0625f;  // exact in binary, so 24 frames are exactly 1.5 s
    h.Step(1, DT);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(Pops(), 1u);
    EXPECT_EQ(System(copy, "Confetti")->ParticleCount(), 4u);
    // These bring the total to 23 frames, or 1.4375 s, so the copy must still be out. The next
    // frame reaches 1.5 s and sends it back.
    h.Step(22, DT);
    EXPECT_TRUE(copy->ActiveSelf());
    h.Step(1, DT);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(ObjectPoolManager::Instance()->ActivatedCount(), 0u);

    // Handed out again, it is the same copy and plays from the start.
    EXPECT_EQ(ObjectPoolManager::InstantiateVfx(effect, {0, 0, 0}), copy);
    h.Step(1, DT);
    EXPECT_TRUE(player->IsPlaying());
    // Duration() is the time left, not the full length: 1.5 - 0.0625 = 1.4375. The step is exact
    // in binary, so plain equality works.
    EXPECT_EQ(player->Duration(), 1.5f - DT);
    EXPECT_EQ(System(copy, "Sparks")->ParticleCount(), 4u);
    // A run time of one frame shows that the system restarted instead of going on from its first
    // use.
    EXPECT_EQ(System(copy, "Sparks")->RunTime(), DT);
}

TEST_F(EffectTest, ColouredEffectPlaysOnceInItsColour) {
    const rt::Color gold{0.95f, 0.75f, 0.2f, 1};
    rt::GameObject* copy = ObjectPoolManager::InstantiateVfxWithColor(effect, {0, 0, 0}, gold);
    ASSERT_NE(copy, nullptr);
    // Here the sound has played before any frame has passed, unlike the plain hand-out, which
    // waits for the first step. The frames that follow must not play it again.
    EXPECT_EQ(Pops(), 1u);
    h.Step(3, 0.05f);
    EXPECT_EQ(Pops(), 1u);
    EXPECT_EQ(System(copy, "Confetti")->ParticleCount(), 4u);
    for (const auto& p : System(copy, "Confetti")->Particles()) EXPECT_EQ(p.color, gold);
    EXPECT_EQ(System(copy, "Sparks")->StartColor(), (rt::Color{1, 1, 1, 1}));
    // Three frames of 0.05 s leave 1.35 s. That step is not exact in binary, hence the tolerance.
    EXPECT_NEAR(copy->GetComponent<ParticleSystemPlayer>()->Duration(), 1.5f - 0.15f, 1e-4f);
}

TEST_F(EffectTest, StopReturnsAtOnce) {
    rt::GameObject* copy = ObjectPoolManager::InstantiateVfx(effect, {0, 0, 0});
    h.Step(2);
    // No frame is stepped after this, so the return has to happen inside Stop itself.
    copy->GetComponent<ParticleSystemPlayer>()->Stop();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(ObjectPoolManager::Instance()->ActivatedCount(), 0u);
}

namespace {
// The shake sits on the scene's camera object, as in a scene template.
struct ShakeTest : ::testing::Test {
    Harness h;
    rt::GameObject* cameraObject = rt::GameObject::Create("Main Camera");
    rt::SceneCamera* camera = cameraObject->AddComponent<rt::SceneCamera>();
    Kestu::CameraShake* shake = cameraObject->AddComponent<Kestu::CameraShake>();
    // One frame lets the shake start, at which point it takes the camera and notes its size.
    ShakeTest() { h.Step(); }
    float Size() const { return camera->OrthographicSize(); }
};
}  // namespace

TEST_F(ShakeTest, JittersTheMainCameraAndRestoresItsSizeExactly) {
    EXPECT_EQ(Kestu::CameraShake::Instance(), shake);
    EXPECT_EQ(shake->GetCamera(), camera);
    shake->ShakeCamera(0.2f, 0.5f);
    EXPECT_TRUE(shake->isRunning);
    float largest = 0;
    // The bounds are checked on every frame, since the size may only grow from 9.6 by up to the
    // amount asked for. The largest offset is kept to prove that the camera moved at all.
    for (int i = 0; i < 30; ++i) {
        h.Step();
        EXPECT_GE(Size(), 9.6f);
        EXPECT_LE(Size(), 9.6f + 0.2f);
        largest = std::max(largest, Size() - 9.6f);
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LT(shake->shakeAmount, 0.2f);  // decaying
    h.StepSeconds(5);
    EXPECT_FALSE(shake->isRunning);
    // Exact equality is intended: a size reached by adding and taking away offsets could be off by
    // a rounding error.
    EXPECT_EQ(Size(), 9.6f);
}

TEST_F(ShakeTest, SwitchedOffMidShakeLeavesTheSizeAlone) {
    shake->ShakeCamera(0.3f, 1);
    h.Step(5);
    // Switching off has to restore the size by itself, as no frame runs before the check.
    shake->SetEnabled(false);
    EXPECT_EQ(Size(), 9.6f);
    EXPECT_FALSE(shake->isRunning);
}

TEST_F(ShakeTest, TakesTheFirstEnabledCameraWithTheSizeItHasAtTheStart) {
    // A second camera made later is not the main one; the first one's size at the start is kept.
    camera->SetOrthographicSize(7);
    auto* late = rt::GameObject::Create("Late");
    auto* other = late->AddComponent<rt::SceneCamera>();
    auto* lateShake = late->AddComponent<Kestu::CameraShake>();
    // The second shake starts in this frame and finds the first camera, by now at size 7. That is
    // the size it must give back.
    h.Step();
    EXPECT_EQ(lateShake->GetCamera(), camera);
    lateShake->ShakeCamera(0.5f, 0.3f);
    h.Step(3);
    EXPECT_GE(Size(), 7.0f);
    EXPECT_EQ(other->OrthographicSize(), rt::SceneCamera::DEFAULT_SIZE);
    h.StepSeconds(5);
    EXPECT_EQ(Size(), 7.0f);

    // An explicit camera wins and is remembered with its own size.
    lateShake->SetCamera(other);
    // This shake runs on the other camera, so each camera must end at its own size: the default
    // for this one and 7 for the first.
    lateShake->ShakeCamera(0.5f, 0.3f);
    h.StepSeconds(5);
    EXPECT_EQ(other->OrthographicSize(), rt::SceneCamera::DEFAULT_SIZE);
    EXPECT_EQ(Size(), 7.0f);
}

TEST(CameraShakeAlone, WithoutACameraOrAfterItIsGoneNothingBreaks) {
    Harness h;
    testing_support::LogCapture log;
    auto* shake = rt::GameObject::Create("Shaker")->AddComponent<Kestu::CameraShake>();
    h.Step();
    EXPECT_EQ(shake->GetCamera(), nullptr);
    // With no camera to be found, the request is dropped and not kept for later.
    shake->ShakeCamera(0.2f, 0.5f);
    EXPECT_FALSE(shake->isRunning);

    // A camera that appears later is taken when a shake asks for one; one destroyed mid-shake
    // ends the shake quietly.
    auto* cameraObject = rt::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<rt::SceneCamera>();
    // No frame has passed since the camera was made, so the search must happen inside this call.
    shake->ShakeCamera(0.2f, 0.5f);
    EXPECT_EQ(shake->GetCamera(), camera);
    EXPECT_TRUE(shake->isRunning);
    h.Step(2);
    // Destroy takes effect as frames run, so the shake loses its camera between two of its own
    // updates.
    rt::GameObject::Destroy(cameraObject);
    h.Step(3);
    EXPECT_FALSE(shake->isRunning);
    EXPECT_TRUE(log.Lines().empty());
}

namespace {
struct StaggerTest : ::testing::Test {
    Harness h;
    std::vector<rt::GameObject*> targets;
    Kestu::Helper::DelayedActive* stagger = nullptr;
    // Adds to targets without clearing it, so a test that calls this more than once has to empty
    // the list first. The object stays off until the list is filled, because waking may start the
    // sequence at once.
    void Make(int count, float delay, float interval, bool autoActivate) {
        auto* go = rt::GameObject::Create("Stars", nullptr, false);
        stagger = go->AddComponent<Kestu::Helper::DelayedActive>();
        stagger->m_delayAtStart = delay;
        stagger->m_interval = interval;
        stagger->m_autoActivate = autoActivate;
        for (int i = 0; i < count; ++i) {
            // Targets are created switched on. A count of zero straight after Make therefore shows
            // that waking switched them off.
            targets.push_back(rt::GameObject::Create("Star" + std::to_string(i)));
            stagger->m_targetObjects.emplace_back(targets.back());
        }
        go->SetActive(true);
    }
    int On() const {
        int n = 0;
        for (auto* t : targets) n += t->ActiveSelf();
        return n;
    }
};
}  // namespace

TEST_F(StaggerTest, SwitchesOnOneAfterAnotherAfterTheDelay) {
    Make(3, 1, 0.5f, true);
    EXPECT_EQ(On(), 0);
    std::vector<float> times;
    for (int frame = 1; frame <= 200; ++frame) {
        const int before = On();
        h.Step(1, 0.02f);
        // Two targets switched on in the same frame would give one entry, so the three times
        // expected below also prove three separate frames.
        if (On() > before) times.push_back(frame * 0.02f);
    }
    ASSERT_EQ(times.size(), 3u);
    // One interval passes before the first target as well: 1 + 0.5 = 1.5, then 2.0 and 2.5. The
    // tolerance is just over two frames of 0.02 s.
    const float expected[] = {1.5f, 2.0f, 2.5f};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i], expected[i], 0.041f) << i;
    stagger->gameObject().SetActive(false);
    EXPECT_EQ(On(), 0);
}

TEST_F(StaggerTest, LimitsNeverReachPastTheTargets) {
    struct Case {
        int targets;
        int limit;
        int on;
    };
    // A limit names the last index switched on.
    const Case cases[] = {{3, -1, 3}, {3, 0, 1}, {3, 1, 2}, {3, 3, 3}, {3, 9, 3}, {0, 2, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        targets.clear();
        Make(c.targets, 0, 0.1f, false);
        // Without automatic activation nothing may come on before Activate is called.
        h.Step(2);
        EXPECT_EQ(On(), 0);
        stagger->Activate(c.limit);
        // Three targets at 0.1 s apart need far less than 1.5 s, so a target still off was held
        // back by the limit.
        h.StepSeconds(1.5f, 0.02f);
        EXPECT_EQ(On(), c.on) << c.targets << " targets, limit " << c.limit;
        stagger->gameObject().SetActive(false);
    }
}

TEST(LevelCompleteBurst, TemplateLoadsCleanlyPlaysAndReturns) {
    Harness h;
    // Capturing begins before the template is loaded, so warnings from loading fail the checks at
    // the end too.
    testing_support::LogCapture log;
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::GameObject* tmpl = rt::Templates::Load("Effects/LevelCompleteBurst");
    ASSERT_NE(tmpl, nullptr);
    rt::GameObject::Create("Pool")->AddComponent<ObjectPoolManager>();
    const rt::Color piece{0.36f, 0.55f, 0.94f, 1};
    rt::GameObject* copy = ObjectPoolManager::InstantiateVfxWithColor(tmpl, {0, 0, 0}, piece);
    ASSERT_NE(copy, nullptr);
    auto* player = copy->GetComponent<ParticleSystemPlayer>();
    ASSERT_EQ(player->Particles().size(), 3u);
    h.Step(6);
    for (auto& ps : player->Particles()) EXPECT_GT(ps->ParticleCount(), 0u) << ps->gameObject().Name();
    // The glow takes the piece's colour; the confetti keeps its palette.
    for (const auto& p : copy->transform().Find("Glow")->gameObject().GetComponent<rt::ParticleSystem>()->Particles())
        EXPECT_EQ(p.color, piece);
    // The time left plus the six frames already played gives the full length of 2.4 s.
    EXPECT_NEAR(player->Duration() + 6 * Harness::FRAME, 2.4f, 1e-4f);
    h.StepSeconds(2.45f);
    EXPECT_FALSE(copy->ActiveSelf());
    for (const auto& line : log.Lines()) EXPECT_NE(line.channel, rt::LogChannel::Warning) << line.text;
    for (const auto& line : log.Lines()) EXPECT_NE(line.channel, rt::LogChannel::Error) << line.text;
}

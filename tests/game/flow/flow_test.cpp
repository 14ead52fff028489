// The game's flow on the shipped scenes: start-up timeline, sub-scene switches, the level states,
// the rating and the record of a clear.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/sound/sound_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/game_scenes.h"
#include "game/flow/game_fixture.h"
#include "game/flow/intro_scene.h"
#include "game/flow/play_subscene.h"
#include "runtime/core/application.h"
#include "runtime/core/async_operation.h"
#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/text/composite_format.h"
#include "support/log_capture.h"

using Combyx::PlaySubscene;
using Combyx::PlayerManager;
using flow_testing::GameFixture;
using testing_support::LogCapture;

namespace {

struct StartupTimeline : GameFixture {};

TEST_F(StartupTimeline, ManagersAfterTheFirstFadeThenTheMainSceneBehindTheBar) {
    LogCapture log;
    EXPECT_EQ(rt::Application::TargetFrameRate(), 60);
    EXPECT_FALSE(rt::Application::MultiTouchEnabled());
    rt::GameObject* bar = h.Find("Canvas/Loading");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->ActiveSelf());
    // Frame by frame (one fixed step each), noting when each part of the timeline happens. The
    // main scene is prepared on a worker; while it is, frames wait for it (a bound, not a timing).
    const std::string full = *rt::Format("{0:P1}", {1.0f}).text;
    int managers = -1, barShown = -1, loading = -1, barFull = -1, main = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int step = 0; step < 2000 && main < 0; ++step) {
        if (Loading() && Loading()->Progress() < 0.9f && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Steps(1);
        if (managers < 0 && log.Contains("Initialize Managers.")) managers = step;
        if (barShown < 0 && bar->ActiveSelf()) {
            barShown = step;
            EXPECT_LT(bar->transform().LocalScale().y, 0.5f) << "the bar grows over 0.3 s";
        }
        if (loading < 0 && Loading()) {
            loading = step;
            EXPECT_FALSE(Loading()->AllowSceneActivation()) << "held until the fade to black";
            EXPECT_EQ(bar->transform().LocalScale().y, 1.0f);
        }
        if (barFull < 0 && loading >= 0 && h.TextOf("Canvas/Loading/Value") == full) barFull = step;
        if (Combyx::MainScene::Instance()) main = step;
    }
    // The fade in takes 1 s and the managers follow 1.5 s after the first frame.
    EXPECT_GE(managers, 74);
    EXPECT_LE(managers, 76);
    EXPECT_EQ(barShown, managers);
    EXPECT_GE(loading - barShown, 25);
    EXPECT_LE(loading - barShown, 27);
    // The bar at 1 for 1 s, the fade to black 1 s, then the main scene.
    ASSERT_GE(barFull, loading);
    EXPECT_GE(main - barFull, 100);
    EXPECT_LE(main - barFull, 103);
    ASSERT_TRUE(RunToMainScene());
    EXPECT_EQ(Current()->m_name, "intro");
    EXPECT_EQ(h.Find("Canvas/Loading"), nullptr) << "the start-up scene is gone";
    EXPECT_NE(Kestu::Sound::SoundManager::Instance(), nullptr) << "persistent managers stay";
}

TEST(StartupScene, AnUnregisteredMainSceneStopsTheLoadingWithAnError) {
    LogCapture log;
    testing_support::StartupScene s;  // registers only the start-up scene
    s.h.StepSeconds(4.0f);
    EXPECT_TRUE(log.Contains("The main scene could not be loaded."));
    rt::GameObject* controller = s.h.Find("IntroScene");
    ASSERT_NE(controller, nullptr) << "the start-up scene stays";
    EXPECT_EQ(controller->GetComponent<Combyx::IntroScene>()->LoadOperation(), nullptr);
}

}  // namespace

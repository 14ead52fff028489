// The game's flow on the shipped scenes: start-up timeline, sub-scene switches, the level states,
// the rating and the record of a clear.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "framework/fx/object_pool_manager.h"
#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/ui/theme_manager.h"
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
#include "runtime/core/messenger.h"
#include "runtime/input/input.h"
#include "runtime/ui/vertical_gradient.h"
#include "support/log_capture.h"

using Combyx::PlaySubscene;
using Combyx::PlayerManager;
using flow_testing::GameFixture;
using testing_support::LogCapture;

namespace {

// With no SetUp of its own, the test starts at the first frame of the start-up scene, before its
// timeline has run.
struct StartupTimeline : GameFixture {};

TEST_F(StartupTimeline, ManagersAfterTheFirstFadeThenTheMainSceneBehindTheBar) {
    // Created before the first step so that the "Initialize Managers." line, which dates the start
    // of the managers, is captured.
    LogCapture log;
    EXPECT_EQ(rt::Application::TargetFrameRate(), 60);
    EXPECT_FALSE(rt::Application::MultiTouchEnabled());
    rt::GameObject* bar = h.Find("Canvas/Loading");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->ActiveSelf());
    // Frame by frame (one fixed step each), noting when each part of the timeline happens. The
    // main scene is prepared on a worker; while it is, frames wait for it (a bound, not a timing).
    const std::string full = *rt::Format("{0:P1}", {1.0f}).text;
    // Step indices, with -1 for not seen yet. Each is set once, at the first step that shows the
    // event, so a difference of 50 means 1 s at 0.02 s a step.
    int managers = -1, barShown = -1, loading = -1, barFull = -1, main = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int step = 0; step < 2000 && main < 0; ++step) {
        // The sleep passes real time only, and the step below still runs. How many steps the
        // worker's load takes therefore depends on the machine, so the checks below bound the end
        // from barFull and not from loading.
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
            // The growth is over before the load starts: 0.3 s is 15 steps, and the load comes
            // about 26 steps after the bar.
            EXPECT_EQ(bar->transform().LocalScale().y, 1.0f);
        }
        // The label counts only once the load has begun. The expected text comes from the
        // formatter, so the percent style is not spelled out here.
        if (barFull < 0 && loading >= 0 && h.TextOf("Canvas/Loading/Value") == full) barFull = step;
        if (Combyx::MainScene::Instance()) main = step;
    }
    // The fade in takes 1 s and the managers follow 1.5 s after the first frame.
    EXPECT_GE(managers, 74);
    // 1.5 s at 0.02 s a step is 75 steps, with one step of slack on either side.
    EXPECT_LE(managers, 76);
    EXPECT_EQ(barShown, managers);
    EXPECT_GE(loading - barShown, 25);
    EXPECT_LE(loading - barShown, 27);
    // The bar at 1 for 1 s, the fade to black 1 s, then the main scene.
    ASSERT_GE(barFull, loading);
    // Two waits of 1 s make 100 steps. The upper bound leaves three more for the frames in which
    // one part hands over to the next.
    EXPECT_GE(main - barFull, 100);
    EXPECT_LE(main - barFull, 103);
    // The loop above ends as soon as the main scene has an instance. This goes on until a
    // sub-scene is active, which Current() needs.
    ASSERT_TRUE(RunToMainScene());
    EXPECT_EQ(Current()->m_name, "intro");
    EXPECT_EQ(h.Find("Canvas/Loading"), nullptr) << "the start-up scene is gone";
    EXPECT_NE(Kestu::Sound::SoundManager::Instance(), nullptr) << "persistent managers stay";
}

// A plain TEST, because the constructor of GameFixture registers "MainScene" and the load would
// then succeed.
TEST(StartupScene, AnUnregisteredMainSceneStopsTheLoadingWithAnError) {
    LogCapture log;
    testing_support::StartupScene s;  // registers only the start-up scene
    // In the timeline test the load starts about 75 + 26 steps in, near 2 s, so 4 s reaches the
    // failure with room to spare.
    s.h.StepSeconds(4.0f);
    EXPECT_TRUE(log.Contains("The main scene could not be loaded."));
    rt::GameObject* controller = s.h.Find("IntroScene");
    ASSERT_NE(controller, nullptr) << "the start-up scene stays";
    EXPECT_EQ(controller->GetComponent<Combyx::IntroScene>()->LoadOperation(), nullptr);
}

}  // namespace

namespace {

// Each test starts with the main scene loaded and "intro" active. If that is not reached, the
// fatal failure in SetUp keeps the test body from running.
struct MainSceneFlow : GameFixture {
    void SetUp() override { ASSERT_TRUE(RunToMainScene()); }
};

TEST_F(MainSceneFlow, SwitchesFindNamesWithoutCaseAndRefuseTheActiveOrUnknown) {
    LogCapture log;
    Manager()->Activate("lobby", 0);
    ASSERT_EQ(Current()->m_name, "Lobby");
    Manager()->Activate("LOBBY", 0);
    // The message repeats the name as the caller wrote it, not the sub-scene's own spelling
    // "Lobby".
    EXPECT_TRUE(log.Contains("Already activated scene - LOBBY"));
    Manager()->Activate("Shopping", 0);
    EXPECT_TRUE(log.Contains("Not registered subscene - Shopping"));
    EXPECT_EQ(Current()->m_name, "Lobby") << "the active sub-scene stays";
    for (const char* name : {"INTRO", "lobby", "Play", "tutorial"}) EXPECT_NE(Manager()->FindScene(name), nullptr) << name;
}

TEST_F(MainSceneFlow, AFadedSwitchHappensOnlyOnceTheCoverIsOpaque) {
    Seconds(1.2f);  // the scene's own fade in
    Manager()->Activate("Lobby", 0.3f);
    EXPECT_EQ(Current()->m_name, "intro");
    // Ten steps, still short of the 0.3 s fade, so a switch made too early would show here.
    Seconds(0.2f);
    EXPECT_EQ(Current()->m_name, "intro");
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Lobby"; }, 1.0f));
    Manager()->Activate("Play", 0, {1});
    EXPECT_EQ(Current()->m_name, "Play") << "without a fade, inside the call";
}

TEST_F(MainSceneFlow, APlayerWithAClearedLevelStartsInTheLobby) {
    // The main scene comes up without a loaded record, so it has to be loaded before a clear can
    // be entered in it.
    PlayerManager::Load();
    PlayerManager::ClearLevel(1, 12.0f, 2);
    PlayerManager::Save();
    PlayerManager::Initialize();  // the start loads it again
    rt::Messenger::Broadcast(Combyx::EventDefines::GAME_START);
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Lobby"; }, 2.0f));
    EXPECT_EQ(PlayerManager::LastLevel(), 1);
}

TEST_F(MainSceneFlow, TheBackgroundGradientDarkestAtTheTop) {
    auto* gradient = Combyx::MainScene::Instance()->m_gradientObject.Get();
    ASSERT_NE(gradient, nullptr);
    // With a white main colour each key shows its factor directly: by day 0.4 at the top and 0.8
    // from 0.75 on, at night half of both. Any channel can stand for the others.
    const struct {
        bool daylight;
        float top, rest;
    } cases[] = {{true, 0.4f, 0.8f}, {false, 0.2f, 0.4f}};
    for (const auto& c : cases) {
        Combyx::MainScene::Instance()->ApplyBackground(rt::Color{1, 1, 1, 1}, c.daylight);
        ASSERT_EQ(gradient->ColorKeys().size(), 3u);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[0].color.r, c.top);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[0].time, 0.0f);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[1].color.g, c.rest);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[1].time, 0.75f);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[2].color.b, c.rest);
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[2].color.a, 1.0f);
        EXPECT_FLOAT_EQ(gradient->Evaluate(0).r, c.top) << "time 0 is the top";
    }
}

// At night every shipped theme's backdrop is its own night colour, dark whatever its hue by day;
// by day the gradient is the main colour's again.
TEST_F(MainSceneFlow, TheBackgroundFollowsTheNightModeInEveryTheme) {
    auto* gradient = Combyx::MainScene::Instance()->m_gradientObject.Get();
    auto* themes = Kestu::UI::ThemeManager::Instance();
    ASSERT_NE(gradient, nullptr);
    ASSERT_NE(themes, nullptr);
    ASSERT_GE(themes->m_themes.size(), 5u);
    for (size_t i = 0; i < themes->m_themes.size(); ++i) {
        SCOPED_TRACE(themes->m_themes[i].m_name);
        themes->Set(static_cast<int32_t>(i));
        Kestu::Options::SetIsDaylight(false);
        // Sent after the option is set, so that a listener reading the option sees the new value.
        rt::Messenger::Broadcast(Combyx::EventDefines::UPDATE_OPTION_LIGHT);
        const rt::Color night = themes->GetNamedColor("background", false);
        ASSERT_FALSE(gradient->ColorKeys().empty());
        EXPECT_FLOAT_EQ(gradient->Evaluate(0).r, night.r);
        EXPECT_FLOAT_EQ(gradient->Evaluate(0).b, night.b);
        for (float t : {0.0f, 0.5f, 1.0f}) {
            const rt::Color c = gradient->Evaluate(t);
            // Relative luminance with the Rec. 709 weights, in which green counts most: full blue
            // alone gives 0.07 and passes, full green alone gives 0.72 and fails.
            EXPECT_LT(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.2f) << "dark at " << t;
        }
        Kestu::Options::SetIsDaylight(true);
        rt::Messenger::Broadcast(Combyx::EventDefines::UPDATE_OPTION_LIGHT);
        ASSERT_EQ(gradient->ColorKeys().size(), 3u);
        // The same daylight factor as for white: a main colour with red 0.5 gives 0.4 here.
        EXPECT_FLOAT_EQ(gradient->ColorKeys()[1].color.r, themes->m_themes[i].m_mainColor.r * 0.8f);
    }
}

TEST_F(MainSceneFlow, TheBackKeyOutsideALevelAsksToQuit) {
    Seconds(1.2f);
    // Press and release are fed in separate frames, so one whole frame sees the key go down.
    rt::Input::FeedKey(rt::KeyCode::Escape, true);
    Steps(1);
    rt::Input::FeedKey(rt::KeyCode::Escape, false);
    Steps(1);
    EXPECT_NE(Screen("Quit"), nullptr);
}

}  // namespace

namespace {

TEST_F(MainSceneFlow, SceneManagersTakeTheirInitializationOrderFromTheTemplate) {
    ASSERT_TRUE(Kestu::UI::UIManager::IsValidInstance());
    ASSERT_TRUE(Kestu::ObjectPoolManager::IsValidInstance());
    EXPECT_EQ(Kestu::UI::UIManager::Instance()->InitializeOrder(), 0);
    EXPECT_EQ(Kestu::ObjectPoolManager::Instance()->InitializeOrder(), 1);
    // The sub-scene manager has the highest number of the three, after the UI and the object
    // pools.
    EXPECT_EQ(Manager()->InitializeOrder(), 2);
    EXPECT_EQ(Kestu::Scene::PendingSingletonCount(), 0u) << "all initialized when the scene started";
}

}  // namespace

namespace {

TEST_F(MainSceneFlow, ServicesThatAreNotReadyAreReportedToThePlayer) {
    Combyx::MainScene* main = Combyx::MainScene::Instance();
    PlayerManager::Load();
    // Shared by both callbacks below, so a call from either one fails the check at the end.
    bool called = false;
    // No rewarded ad is ready on a machine without an ad service: a notice, and no callback.
    EXPECT_FALSE(main->ShowCommonRewardAdvertising([&](bool) { called = true; }));
    EXPECT_NE(Screen("Noti"), nullptr);
    // The store never started: the purchase is refused with a message box.
    EXPECT_FALSE(main->PurchaseNoAds([&](bool) { called = true; }));
    EXPECT_NE(Screen("Message"), nullptr);
    // Fifty more steps, so that a callback arriving late would be noticed too.
    Seconds(1.0f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(PlayerManager::IsNoAds()) << "the stored flag keeps its value";
}

}  // namespace

namespace {

TEST_F(MainSceneFlow, TheLevelEditorIsOneButtonAwayInDebugModeOnly) {
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    for (const bool debug : {false, true}) {
        // Set before the level is entered, since the state of the button is checked on the screen
        // that this entry brings up.
        config->m_isDebugMode = debug;
        Manager()->Activate("Play", 0, {3});
        Seconds(1.2f);
        Kestu::UI::UILayer* hud = Screen("LevelPlay");
        ASSERT_NE(hud, nullptr);
        rt::Transform* edit = hud->transform().Find("Top/Edit");
        // The button object exists in both modes; only its active state differs.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->gameObject().ActiveSelf(), debug);
        if (!debug) {
            // Leaves "Play" before the second round, because activating the sub-scene that is
            // already active is refused.
            Manager()->Activate("Tutorial", 0);
            continue;
        }
        ASSERT_TRUE(ClickOn("LevelPlay", "Top/Edit"));
        // Waits up to 2 s, as the click need not switch within its own frame.
        ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Edit"; }, 2.0f));
    }
    config->m_isDebugMode = false;
}

}  // namespace

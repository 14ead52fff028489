// A new player's way through the whole game, with the scripted pointer on the shipped content:
// start-up, intro, both tutorial levels, level 1, the result and its Next, Retry and Home.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/options.h"
#include "game/flow/game_fixture.h"
#include "game/flow/play_subscene.h"
#include "game/flow/tutorial_subscene.h"
#include "game/screens/ui_level_play.h"
#include "game/screens/ui_result.h"
#include "game/screens/ui_tutorial_result.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "support/log_capture.h"

using Combyx::PlayerManager;
using Combyx::UIResult;
using flow_testing::GameFixture;

namespace {

// Fatal assertions in these helpers leave only the helper, not the test that called it, so after a
// failure here the test body still runs on into its next check.
struct NewPlayer : GameFixture {
    // Up to the intro screen, and through its start button.
    void StartGame() {
        ASSERT_TRUE(RunToMainScene());
        ASSERT_NE(Screen("Intro"), nullptr);
        Seconds(1.2f);  // the main scene's fade in
        ASSERT_TRUE(ClickOn("Intro", "Start"));
    }
    // Solves the current level and waits for the sub-scene to wait in "wait".
    void SolveLevel() {
        // Callers may come here right after a level change; this wait covers the preparation, so
        // Solve meets a board that is already in play.
        ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
        h.StepSeconds(1.2f);  // the board's fly-in
        Solve();
        ASSERT_TRUE(StepUntil([] { return State() == "wait"; }));
    }
    // The screen is looked up again at each try, and the short circuit keeps AcceptsInput from
    // being called on null. On a timeout the last lookup is returned: null if there is no screen,
    // otherwise a screen that still refuses input.
    UIResult* WaitForResult() {
        UIResult* result = nullptr;
        StepUntil([&] { return (result = ScreenAs<UIResult>("Result")) && result->AcceptsInput(); });
        return result;
    }
};

// One unbroken session in which each part starts from the state the part before left: the cleared
// levels decide where Play, Next and Home lead, so the parts can't be reordered or run alone.
TEST_F(NewPlayer, FromStartUpThroughTheTutorialToLevelOneAndItsResult) {
    // Created before the first step so that the check at the end covers the lines of the whole
    // run.
    testing_support::LogCapture log;
    StartGame();
    // Nothing cleared yet: the start leads to the tutorial, behind a fade.
    ASSERT_TRUE(StepUntil([] { return Current() && Current()->m_name == "Tutorial"; }, 3.0f));
    EXPECT_TRUE(PlayerManager::IsValid()) << "the record is loaded at the start";
    auto* tutorial = dynamic_cast<Combyx::TutorialSubscene*>(Current());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->Level(), 9000);
    EXPECT_TRUE(Board()->IsTutorialMode());
    SolveLevel();
    // The first tutorial level leads to the second through the sub-scene's own NEXT_LEVEL.
    ASSERT_TRUE(StepUntil([&] { return tutorial->Level() == 9001 && State() == "play"; }));
    EXPECT_TRUE(Board()->IsTutorialMode()) << "set again after Prepare";
    SolveLevel();
    ASSERT_TRUE(StepUntil([] { return ScreenAs<Combyx::UITutorialResult>("TutorialResult") != nullptr; }));
    EXPECT_EQ(PlayerManager::LastLevel(), 0) << "nothing of the tutorial is recorded";
    EXPECT_FALSE(PlayerManager::GetLevelInfo(9000));
    Seconds(0.5f);
    // Play goes to the level after the last cleared one. The record still says 0 here, so 0 + 1
    // gives level 1.
    ASSERT_TRUE(ClickOn("TutorialResult", "Content/Lower/Play"));

    // Level 1.
    ASSERT_TRUE(StepUntil([] { return Current() && Current()->m_name == "Play"; }));
    auto* play = dynamic_cast<Combyx::PlaySubscene*>(Current());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Level(), 1);
    EXPECT_EQ(Screen("TutorialResult"), nullptr) << "the tutorial result is gone";
    SolveLevel();
    UIResult* result = WaitForResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Level(), 1);
    // Ratings count from 0, so 2 is the best of the three.
    EXPECT_EQ(result->Rating(), 2);
    // The result holds whole seconds with the fraction cut off. The comparison also relies on the
    // play clock standing still after the solve, because frames go by while the result is awaited.
    EXPECT_EQ(result->PlayTime(), static_cast<int32_t>(play->PlayTime()));
    EXPECT_EQ(PlayerManager::LastLevel(), 1);

    // Next: level 2 behind a fade.
    ASSERT_TRUE(ClickOn("Result", "Content/Lower/Next"));
    // Next changes the level inside the same sub-scene, which is why the pointer taken at level 1
    // is still used here.
    ASSERT_TRUE(StepUntil([&] { return play->Level() == 2 && State() == "play"; }));
    EXPECT_EQ(Screen("Result"), nullptr);
    SolveLevel();
    // Fetched anew: the screen the old pointer led to was closed on the way to level 2.
    result = WaitForResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Level(), 2);

    // Retry: level 2 again.
    ASSERT_TRUE(ClickOn("Result", "Content/Lower/Retry"));
    // The level number is 2 before and after Retry and can't show that anything happened; passing
    // through "prepare" is the sign that the replay began.
    ASSERT_TRUE(StepUntil([] { return State() == "prepare"; }));
    EXPECT_EQ(play->Level(), 2);
    SolveLevel();
    ASSERT_NE(WaitForResult(), nullptr);

    // Home: the lobby, which offers level 3.
    ASSERT_TRUE(ClickOn("Result", "Content/Lower/Home"));
    ASSERT_TRUE(StepUntil([] { return Current() && Current()->m_name == "Lobby"; }));
    // Clearing level 2 a second time leaves the last level at 2, and the lobby card offers 2 + 1 =
    // 3.
    EXPECT_EQ(PlayerManager::LastLevel(), 2);
    Seconds(1.0f);
    ASSERT_NE(Screen("Lobby"), nullptr);
    EXPECT_EQ(Screen("Lobby")->transform().Find("Card/Level")->gameObject().GetComponent<rt::Text>()->GetText(),
              "Level 3");
    // The lobby asks a new player's daily reward by itself; that screen is not in this build.
    for (const auto& line : log.Lines()) {
        if (line.text.find("DailyReward") == std::string::npos) {
            EXPECT_NE(line.channel, rt::LogChannel::Error) << line.text;
        }
    }
}

// Tries the same click on both sides of the gate: during the entrance it must change nothing, and
// once AcceptsInput is true it must lead to the lobby.
TEST_F(NewPlayer, ResultButtonsWaitForTheEntrance) {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return Current() && Current()->m_name == "Tutorial"; }, 3.0f));
    // Jumps straight to level 1, so neither tutorial level has to be solved first.
    Manager()->Activate("Play", 0, {1});
    SolveLevel();
    ASSERT_TRUE(StepUntil([] { return Screen("Result") != nullptr; }));
    auto* result = ScreenAs<UIResult>("Result");
    ASSERT_FALSE(result->AcceptsInput());
    Seconds(0.5f);
    ClickOn("Result", "Content/Lower/Home");
    // Gives a click that was wrongly accepted the time to change the sub-scene before the check.
    Seconds(0.5f);
    EXPECT_EQ(Current()->m_name, "Play") << "ignored during the entrance";
    ASSERT_TRUE(StepUntil([&] { return result->AcceptsInput(); }));
    ClickOn("Result", "Content/Lower/Home");
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Lobby"; }));
}

// Starts each test with level 1 in play and some time already on its clock.
struct Pause : GameFixture {
    Combyx::PlaySubscene* play = nullptr;
    // Press and release each get a frame of their own, so the key is seen held for one step before
    // it goes up.
    void BackKey() {
        rt::Input::FeedKey(rt::KeyCode::Escape, true);
        Steps(1);
        rt::Input::FeedKey(rt::KeyCode::Escape, false);
        Steps(1);
    }
    void SetUp() override {
        ASSERT_TRUE(RunToMainScene());
        Manager()->Activate("Play", 0, {1});
        // No step lies between Activate and this cast, so it counts on the sub-scene being current
        // at once.
        play = dynamic_cast<Combyx::PlaySubscene*>(Current());
        ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
        Steps(50);
    }
    // A test may end with the pause screen open and the scale at 0, as the tutorial one does. The
    // scale is static state, and without this reset a later test could start frozen.
    void TearDown() override { rt::Time::SetTimeScale(1); }
};

TEST_F(Pause, TheBackKeyFreezesTimeAndStatesUntilResume) {
    BackKey();
    ASSERT_NE(Screen("Pause"), nullptr);
    const float before = play->PlayTime();
    EXPECT_EQ(rt::Time::TimeScale(), 0.0f);
    h.StepSeconds(2.0f);
    // Exact equality is right for these floats: with no fixed step run, nothing has been added to
    // the clock.
    EXPECT_EQ(play->PlayTime(), before) << "no fixed steps while paused";
    EXPECT_EQ(State(), "play");
    ASSERT_TRUE(ClickOn("Pause", "Content/Resume"));
    // Time runs again as soon as the click is handled, while the screen may still be closing; its
    // disappearance is therefore awaited separately below.
    EXPECT_EQ(rt::Time::TimeScale(), 1.0f);
    Steps(50);
    // Fifty steps must add more than 0.9 s, which is over 0.018 s of play time for each step.
    EXPECT_GT(play->PlayTime(), before + 0.9f);
    EXPECT_TRUE(StepUntil([] { return Screen("Pause") == nullptr; }, 1.0f)) << "closed";
}

TEST_F(Pause, RetryReplaysAfterTheInterstitialAndHomeGoesToTheLobby) {
    BackKey();
    ASSERT_NE(Screen("Pause"), nullptr);
    Seconds(1.0f);
    ASSERT_TRUE(ClickOn("Pause", "Content/Retry"));
    // The state is still "play" under the pause screen, so waiting for "play" alone would succeed
    // at once; "prepare" has to be seen first.
    ASSERT_TRUE(StepUntil([] { return State() == "prepare"; }, 2.0f));
    ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
    BackKey();
    Seconds(1.0f);
    ASSERT_TRUE(ClickOn("Pause", "Content/Home"));
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Lobby"; }, 3.0f));
}

// Replaces the level that SetUp started with the tutorial. Its Retry button stays on the pause
// screen but can't be pressed.
TEST_F(Pause, TheTutorialPausesWithoutRetry) {
    Manager()->Activate("Tutorial", 0);
    ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
    BackKey();
    Kestu::UI::UILayer* pause = Screen("Pause");
    ASSERT_NE(pause, nullptr);
    rt::Transform* retry = pause->transform().Find("Content/Retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->gameObject().GetComponent<rt::Button>()->Interactable());
}

// Shows that seconds are cut and not rounded: a solve at about 59.9 s would round to a full
// minute, but must read 59.
TEST_F(Pause, FiftyNineSecondsAndMoreShowAsFiftyNine) {
    // Two pieces placed; the third held just over its place until the clock nears a minute.
    std::vector<Combyx::Piece*> pieces = Pieces();
    // The third piece has to be the one that completes the board, otherwise the level would end
    // early or not at all.
    ASSERT_EQ(pieces.size(), 3u);
    h.StepSeconds(1.2f);
    Place(pieces[0]);
    Place(pieces[1]);
    Combyx::Piece* last = pieces[2];
    const glm::vec3 start = last->CenterTile()->Position();
    // A dragged piece rides LIFT above the finger, so the finger aims that far below the slot to
    // bring the piece's centre onto it.
    const glm::vec3 finger = Board()->Slots().Find(last->m_center)->Position() - glm::vec3(0, Combyx::PlayPiece::LIFT, 0);
    h.PressWorld(glm::vec2(start));
    h.MoveTo(h.WorldToScreen(glm::vec2(finger)));
    while (play->PlayTime() < 59.85f) Steps(1);
    h.ReleaseWorld(glm::vec2(finger));
    ASSERT_TRUE(StepUntil([] { return State() == "end"; }, 1.0f));
    const float exact = play->PlayTime();
    // Both bounds guard the checks below: at 60.0 or later the display would rightly leave 59, and
    // the release has only 0.15 s of play time to end the level.
    ASSERT_GT(exact, 59.85f);
    ASSERT_LT(exact, 60.0f);
    UIResult* result = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (result = ScreenAs<UIResult>("Result")) != nullptr; }));
    EXPECT_EQ(result->PlayTime(), 59);
    EXPECT_FLOAT_EQ(PlayerManager::GetLevelInfo(1)->m_playTime, exact) << "the record keeps the exact time";
    EXPECT_EQ(Screen("Result")->transform().Find("Content/Time")->gameObject().GetComponent<rt::Text>()->GetText(),
              "00:00:59");
}

}  // namespace

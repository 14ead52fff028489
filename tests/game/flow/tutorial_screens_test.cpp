// The tutorial's display and result on the shipped content: when skipping works and where it
// leads, and the result's gates.
#include <gtest/gtest.h>

#include "framework/ui/ui_manager.h"
#include "game/flow/game_fixture.h"
#include "game/flow/play_subscene.h"
#include "game/screens/ui_tutorial_play.h"
#include "game/screens/ui_tutorial_result.h"
#include "runtime/input/input.h"
#include "runtime/ui/ui_image.h"

using Combyx::PlayerManager;
using flow_testing::GameFixture;

namespace {

struct Tutorial : GameFixture {
    Combyx::UITutorialPlay* hud = nullptr;
    void SetUp() override {
        ASSERT_TRUE(RunToMainScene());
        Manager()->Activate("Tutorial", 0);
        ASSERT_TRUE(StepUntil([] { return Current() && Current()->m_name == "Tutorial"; }));
        hud = ScreenAs<Combyx::UITutorialPlay>("TutorialPlay");
        ASSERT_NE(hud, nullptr);
    }
    void BackKey() {
        rt::Input::FeedKey(rt::KeyCode::Escape, true);
        Steps(1);
        rt::Input::FeedKey(rt::KeyCode::Escape, false);
        Steps(1);
    }
};

TEST_F(Tutorial, SkipWorksOnlyWhileALevelIsPlayed) {
    ASSERT_EQ(State(), "prepare");
    EXPECT_FALSE(hud->CanSkip());
    hud->OnSkip();
    Seconds(0.5f);
    EXPECT_EQ(Current()->m_name, "Tutorial") << "not before the level is ready";
    ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
    EXPECT_TRUE(hud->CanSkip());
    // A new player goes on to level 1.
    hud->OnSkip();
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Play"; }, 2.0f));
    auto* play = dynamic_cast<Combyx::PlaySubscene*>(Current());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Level(), 1);
}

TEST_F(Tutorial, SkipLeadsAPlayerWithClearsToTheLobby) {
    PlayerManager::ClearLevel(3, 10, 1);
    ASSERT_TRUE(StepUntil([] { return State() == "play"; }));
    ASSERT_TRUE(hud->CanSkip());
    Seconds(1.5f);  // the main scene fades in; the fade takes the clicks meanwhile
    ASSERT_TRUE(ClickOn("TutorialPlay", "Top/Skip"));
    Steps(2);
    EXPECT_FALSE(hud->CanSkip()) << "the click reached the button";
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Lobby"; }, 2.0f));
}

TEST_F(Tutorial, ResultShowsThreeStarsActsAtOnceAndTheBackKeyWaits) {
    PlayerManager::ClearLevel(4, 10, 0);
    auto* result = Kestu::UI::UIManager::Instance()->Open<Combyx::UITutorialResult>("TutorialResult");
    ASSERT_NE(result, nullptr);
    Seconds(0.5f);
    BackKey();
    Seconds(0.2f);
    EXPECT_NE(Screen("TutorialResult"), nullptr) << "the back key waits for the entrance";
    Seconds(2.5f);
    for (rt::UiImage* star : result->m_stars) EXPECT_TRUE(star->gameObject().ActiveInHierarchy()) << "always three stars";
    result->Close();
    Seconds(1.0f);

    // A new result: Play during the entrance acts at once, and plays the level after the last cleared.
    result = Kestu::UI::UIManager::Instance()->Open<Combyx::UITutorialResult>("TutorialResult");
    Seconds(0.3f);
    result->OnPlay();
    ASSERT_TRUE(StepUntil([] { return Current()->m_name == "Play"; }, 2.0f));
    EXPECT_EQ(dynamic_cast<Combyx::PlaySubscene*>(Current())->Level(), 5);
}

}  // namespace

/*
 * Checks the HUD shown during a level: its times, rating stars, hint button, debug-only edit
 * button and light toggle. The fixture supplies a configuration, a new player and a counter for
 * light option events, and the tests step time by hand to look at the star animations midway.
 * UpdateLevelInfo() starts the entrance of the stars and UpdateRating() later drops those above
 * the rating, so the tests call them in that order and let the entrance end in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "game/flow/event_defines.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_level_play.h"
#include "runtime/core/messenger.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/ui_image.h"
#include "screen_fixture.h"
#include "support/global_state.h"

namespace {

using Combyx::PlayerManager;
using Combyx::UILevelPlay;

// The values sit where one unit carries into the next, such as 59 and 60 or 3599. As an example,
// 3725 is 1 x 3600 + 2 x 60 + 5 and gives 01:02:05.
TEST(LevelPlayTime, ShowsWholeHoursMinutesAndSeconds) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{60, "00:01:00"}, Case{3599, "00:59:59"},
                          Case{3725, "01:02:05"}, Case{36000, "10:00:00"}})
        EXPECT_EQ(UILevelPlay::FormatTime(c.seconds), c.text) << c.seconds;
}

class LevelPlayTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        auto* go = rt::GameObject::Create("Configs", nullptr, false);
        m_config = go->AddComponent<Kestu::Sys::SystemConfigure>();
        go->SetActive(true);
        PlayerManager::CreateNewPlayer();
        // The callback writes to this fixture and is registered under it, so that TearDown() can
        // remove it by the same key.
        rt::Messenger::AddListener(Combyx::EventDefines::UPDATE_OPTION_LIGHT, [this] { ++m_lightEvents; }, this);
    }
    // The listeners go first because they point into the fixture. The player data is static, so it
    // is reset at the end, after the base class has done its own clean-up.
    void TearDown() override {
        rt::Messenger::RemoveAllOf(this);
        ScreenTest::TearDown();
        PlayerManager::Initialize();
    }
    UILevelPlay* OpenHud() { return Open<UILevelPlay>("LevelPlay"); }
    static float Y(rt::UiImage* s) { return s->transform().LocalPosition().y; }
    // Brings the angle into the range from 0 up to 360, so that a turn stored as -90 reads as 270.
    static float Turn(rt::UiImage* s) {
        const float z = std::fmod(s->transform().LocalEulerAngles().z + 360.0f, 360.0f);
        return z;
    }

    testing_support::GlobalState m_globals;
    Kestu::Sys::SystemConfigure* m_config = nullptr;
    int m_lightEvents = 0;
};

TEST_F(LevelPlayTest, BestTimeIsADashUntilALevelHasATime) {
    // Only level 2 gets a time. Level 1 stays without one, which lets the same HUD show both the
    // dash and a best time.
    PlayerManager::ClearLevel(2, 3725.9f, 1);  // 1 h 2 min 5.9 s
    UILevelPlay* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    hud->UpdateLevelInfo(1);
    EXPECT_EQ(hud->m_recordedPlayTimeText->GetText(), "-");
    hud->UpdateLevelInfo(2);
    EXPECT_EQ(hud->m_recordedPlayTimeText->GetText(), "01:02:05") << "truncated, not rounded";
    hud->UpdatePlayTime(59.99f);
    EXPECT_EQ(hud->m_currentPlayTimeText->GetText(), "00:00:59");
}

TEST_F(LevelPlayTest, StarsRiseOneAfterAnother) {
    UILevelPlay* hud = OpenHud();
    ASSERT_EQ(hud->m_starImages.size(), 3u);
    hud->UpdateLevelInfo(1);
    // No frame has been stepped yet, so this is the starting pose: transparent, 100 units down and
    // half a turn round.
    for (rt::UiImage* s : hud->m_starImages) {
        EXPECT_EQ(s->Alpha(), 0.0f);
        EXPECT_EQ(Y(s), -100.0f);
        EXPECT_NEAR(Turn(s), 180.0f, 0.01f);
    }
    // At 0.3 s the first star has been moving for 0.3 s, the second for 0.1 s, and the third has
    // not begun.
    m_h->StepSeconds(0.3f);
    EXPECT_GT(Y(hud->m_starImages[0]), Y(hud->m_starImages[1])) << "the first is ahead";
    EXPECT_GT(Y(hud->m_starImages[1]), -100.0f) << "the second started 0.2 s later";
    EXPECT_EQ(Y(hud->m_starImages[2]), -100.0f) << "the third starts at 0.4 s";
    m_h->StepSeconds(1.3f);  // 1.6 s: even the third (0.4 s + 1 s) is up
    for (rt::UiImage* s : hud->m_starImages) {
        EXPECT_NEAR(Y(s), 0.0f, 1e-3f);
        EXPECT_NEAR(s->Alpha(), 1.0f, 1e-3f);
        EXPECT_NEAR(std::fmod(Turn(s), 360.0f), 0.0f, 0.01f);
    }
}

// A lower rating drops the stars above it: they fall to −150, turned to 270°, fading over 1 s of
// game time; a paused game holds them.
TEST_F(LevelPlayTest, StarsAboveTheRatingDrop) {
    // The rating is an index counted from zero: 2 keeps all three stars, 1 drops the last, and 0
    // leaves only the first.
    for (int32_t rating : {2, 1, 0}) {
        SCOPED_TRACE(rating);
        UILevelPlay* hud = OpenHud();
        // This also has to bring back stars that an earlier pass dropped and deactivated, or the
        // height check while paused would fail.
        hud->UpdateLevelInfo(1);
        // The entrance ends at 1.4 s, so all stars are at rest before the rating changes.
        m_h->StepSeconds(2.0f);
        hud->UpdateRating(rating);
        rt::Time::SetTimeScale(0);
        // The pause lasts as long as a whole fall. A drop that ran on unscaled time would be
        // finished by now.
        m_h->StepSeconds(1.0f);
        for (rt::UiImage* s : hud->m_starImages) EXPECT_NEAR(Y(s), 0.0f, 1e-3f) << "held while paused";
        rt::Time::SetTimeScale(1);
        // Half of the fall, so a dropped star must be between 0 and -150 and partly faded.
        m_h->StepSeconds(0.5f);
        for (size_t i = 0; i < 3; ++i) {
            rt::UiImage* s = hud->m_starImages[i];
            if (static_cast<int32_t>(i) <= rating) {
                EXPECT_NEAR(Y(s), 0.0f, 1e-3f) << i;
                EXPECT_TRUE(s->gameObject().ActiveSelf()) << i;
            } else {
                EXPECT_LT(Y(s), 0.0f) << i;
                EXPECT_GT(Y(s), -150.0f) << i;
                EXPECT_LT(s->Alpha(), 1.0f) << i;
            }
        }
        // 0.5 s and 0.6 s make 1.1 s of game time, just past the end of the fall, when the star is
        // also deactivated.
        m_h->StepSeconds(0.6f);
        // With rating 2 the loop starts at 3 and has nothing to check.
        for (size_t i = static_cast<size_t>(rating + 1); i < 3; ++i) {
            rt::UiImage* s = hud->m_starImages[i];
            EXPECT_NEAR(Y(s), -150.0f, 1e-3f) << i;
            EXPECT_NEAR(Turn(s), 270.0f, 0.01f) << i;
            EXPECT_FALSE(s->gameObject().ActiveSelf()) << i;
        }
    }
}

TEST_F(LevelPlayTest, HintWithoutPointsOpensTheShop) {
    UILevelPlay* hud = OpenHud();
    int hints = 0;
    rt::Messenger::AddListener(Combyx::EventDefines::SHOW_HINT, [&hints] { ++hints; }, this);
    hud->OnHint();
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(IsOpen("Shop"));
    // Spends the whole balance, so the next hint request finds no points. It must then open the
    // shop and send no second event.
    ASSERT_TRUE(PlayerManager::ConsumeHintPoints(PlayerManager::HintPoints()));
    hud->OnHint();
    EXPECT_EQ(hints, 1);
    EXPECT_TRUE(IsOpen("Shop"));
}

TEST_F(LevelPlayTest, EditButtonOnlyInDebug) {
    for (bool debug : {false, true}) {
        // The flag is set before the HUD opens, and the HUD is closed after each pass so that the
        // next opening reads the new value.
        m_config->m_isDebugMode = debug;
        UILevelPlay* hud = OpenHud();
        ASSERT_NE(hud->m_editButton, nullptr);
        EXPECT_EQ(hud->m_editButton->gameObject().ActiveSelf(), debug);
        hud->Close();
        m_h->StepSeconds(1.0f);
    }
}

TEST_F(LevelPlayTest, LightToggleSetWhileOpeningStoresNothing) {
    Kestu::Options::SetIsDaylight(false);
    UILevelPlay* hud = OpenHud();
    EXPECT_FALSE(hud->m_lightToggle->IsOn());
    EXPECT_EQ(m_lightEvents, 0);
    // From here a change counts as the player's: it is stored and sends exactly one event.
    hud->m_lightToggle->SetIsOn(true);
    EXPECT_TRUE(Kestu::Options::IsDaylight());
    EXPECT_EQ(m_lightEvents, 1);
}

}  // namespace

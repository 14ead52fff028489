/*
 * Checks the result and pause screens, mainly what happens between pressing a button and the
 * action it asks for. An ad service that only counts requests and two message listeners record
 * interstitials, replays and next-level requests, so a test can tell whether the action waited and
 * ran once. The result screen takes input only after its entrance, so most tests open it through
 * OpenResult(), which steps past that. Reachability is overridden because the review box depends
 * on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/platform/ad_service.h"
#include "framework/platform/device.h"
#include "framework/services/ad_manager.h"
#include "framework/ui/theme_manager.h"
#include "framework/ui/ui_message.h"
#include "game/flow/event_defines.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_pause.h"
#include "game/screens/ui_result.h"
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
using Combyx::UIResult;

// An SDK that counts the interstitials asked for and has none to show.
class CountingAds : public Kestu::Sys::AdService {
public:
    // Points to a counter in the fixture and does not own it. The service itself is handed over to
    // AdService, so the count has to live outside it.
    int* asked;
    explicit CountingAds(int* counter) : asked(counter) {}
    // Nothing is loaded and nothing is reported back, yet the tests expect the player's action to
    // follow. A missing ad must not block the way out.
    void LoadInterstitial() override { ++*asked; }
};

class ResultTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        auto* go = rt::GameObject::Create("Configs", nullptr, false);
        auto* contents = go->AddComponent<Combyx::ContentsConfigure>();
        contents->m_maxLevel = 270;
        // One message for each rating from 0 to 2.
        contents->m_ratingMessages = {"Good!", "Great!", "Excellent!"};
        go->AddComponent<Kestu::Sys::SystemConfigure>();
        go->SetActive(true);
        // Installed before the ad manager is created, so that the manager comes up with the
        // counting service in place.
        Kestu::Sys::AdService::Install(std::make_unique<CountingAds>(&m_asked));
        m_ads = rt::GameObject::Create("ADManager")->AddComponent<Kestu::ADManager>();
        PlayerManager::CreateNewPlayer();
        Kestu::Sys::Device::SetReachableOverride(false);  // never the machine's own network
        rt::Messenger::AddListener(Combyx::EventDefines::REPLAY_LEVEL, [this] { ++m_replays; }, this);
        rt::Messenger::AddListener(Combyx::EventDefines::NEXT_LEVEL, [this] { ++m_nexts; }, this);
    }
    // The listeners are removed first, as they write to the fixture. The ad service is taken out
    // while the counter it points to still exists, and the static overrides and player data are
    // reset for the next test.
    void TearDown() override {
        rt::Messenger::RemoveAllOf(this);
        ScreenTest::TearDown();
        Kestu::Sys::AdService::Install(nullptr);
        Kestu::Sys::Device::SetReachableOverride(std::nullopt);
        PlayerManager::Initialize();
    }
    UIResult* OpenResult(int32_t level, int32_t rating = 2) {
        UIResult* r = m_ui->Open<UIResult>("Result", {level, 42, rating});
        // The entrance for rating 2 takes 0.5 s delay, 0.5 s wait, 3 x 0.25 s for the stars and
        // 0.5 s for the glow, which makes 2.25 s.
        Seconds(2.4f);  // past the entrance of three stars (2.25 s)
        return r;
    }
    // Coarse frames where only the order of events matters.
    void Seconds(float s) { m_h->StepSeconds(s, 0.05f); }

    testing_support::GlobalState m_globals;
    Kestu::ADManager* m_ads = nullptr;
    int m_asked = 0, m_replays = 0, m_nexts = 0;
};

// Who is asked on the way out: the review box once, from level 30, online, and never an
// interstitial after it or before the player has cleared more than ten levels.
TEST_F(ResultTest, ReviewInterstitialAndActionCombinations) {
    // The first four fields set up the case and the last two are what must happen: lastLevel is
    // the level the player has cleared, and asked says that the review question is already done.
    struct Case {
        int32_t level;
        bool online, asked;
        int32_t lastLevel;
        bool box, interstitial;
    };
    // Level 30, online and not yet asked gives the box whether the last level is 11 or 10. Without
    // the box the last level decides: 11 brings an interstitial and 10 does not.
    const Case cases[] = {
        {29, true, false, 11, false, true},  {30, true, false, 11, true, false}, {30, false, false, 11, false, true},
        {30, true, true, 11, false, true},   {30, true, false, 10, true, false}, {29, true, false, 10, false, false},
        {30, false, false, 10, false, false}, {30, true, true, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.online ? " online" : " offline") +
                     (c.asked ? " asked" : "") + " last " + std::to_string(c.lastLevel));
        // A new player for each row, or the 11 cleared in an earlier row would still count in the
        // rows that expect 10.
        PlayerManager::CreateNewPlayer();
        PlayerManager::ClearLevel(c.lastLevel, 10, 1);
        PlayerManager::SetIsAssessmentComplete(c.asked);
        Kestu::Sys::Device::SetReachableOverride(c.online);
        m_asked = m_replays = 0;
        UIResult* result = OpenResult(c.level);
        ASSERT_NE(result, nullptr);
        // Retry is ignored during the entrance, so a screen that is not ready would spoil every
        // check below.
        ASSERT_TRUE(result->AcceptsInput());
        result->OnRetry();
        Seconds(0.5f);
        Kestu::UI::UILayer* box = m_ui->Find("Message");
        EXPECT_EQ(box != nullptr, c.box);
        // The flag is read while the box is still unanswered. It must be set by showing the box,
        // not by the answer, so that the question does not come twice.
        EXPECT_TRUE(PlayerManager::IsAssessmentComplete() == (c.asked || c.box)) << "stored before the box";
        if (box) {
            EXPECT_EQ(m_replays, 0) << "the action waits for the answer";
            // The left button declines. The replay has to go on after that answer too.
            auto* no = box->transform().Find("Content/Buttons/Left");
            ASSERT_NE(no, nullptr);
            no->gameObject().GetComponent<rt::Button>()->Press();
        }
        // Leaves time for the interstitial request and the fade, after which the action must have
        // run exactly once.
        Seconds(0.8f);
        EXPECT_EQ(m_asked, c.interstitial ? 1 : 0);
        EXPECT_EQ(m_replays, 1);
        EXPECT_FALSE(IsOpen("Result"));
    }
}

TEST_F(ResultTest, ButtonsWaitForTheEntranceButSharingDoesNot) {
    UIResult* result = m_ui->Open<UIResult>("Result", {3, 42, 1});
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(result->AcceptsInput());
    // Pressed too early on purpose. The count of one at the end shows that this press was dropped
    // and not kept for later.
    result->OnNext();
    m_h->StepSeconds(0.1f);
    EXPECT_TRUE(IsOpen("Result")) << "ignored during the entrance";
    // 0.5 s delay, 0.5 s wait, two stars 0.25 s apart, 0.5 s for the glow: input at 2 s.
    m_h->StepSeconds(0.8f);
    // 1.0 + 0.1 + 0.8 is 1.9 s, just short of the 2 s; the next 0.3 s reaches 2.2 s.
    EXPECT_FALSE(result->AcceptsInput());
    m_h->StepSeconds(0.3f);
    EXPECT_TRUE(result->AcceptsInput());
    // Rating 1 shows two stars, which matches the two plays of this sound.
    EXPECT_EQ(SoundCount("hint"), 2u);
    EXPECT_EQ(SoundCount("clap"), 1u);
    result->OnNext();
    m_h->StepSeconds(2.0f);
    EXPECT_EQ(m_nexts, 1) << "Next fades and asks for the next level";
}

TEST_F(ResultTest, NextIsOffAfterTheLastLevel) {
    // 270 is the highest level in the fixture's configuration, so there is nothing to go on to.
    // 269 below is the last level with a successor.
    UIResult* result = OpenResult(270);
    EXPECT_FALSE(result->m_nextButton->Interactable());
    result->OnHome();
    m_h->StepSeconds(1.0f);
    ASSERT_FALSE(IsOpen("Result"));
    result = OpenResult(269);
    EXPECT_TRUE(result->m_nextButton->Interactable());
}

// At night the screen's texts and its glow take the theme's night colours, as its panel and
// buttons do: nothing on it keeps a colour of its own.
TEST_F(ResultTest, TextsAndGlowFollowTheNightMode) {
    Kestu::UI::ThemeManager* themes = MakeThemes();
    const std::pair<const char*, rt::Color> night[] = {{"text@night", {0.9f, 0.8f, 0.7f, 1}},
                                                       {"textSoft@night", {0.6f, 0.7f, 0.8f, 1}},
                                                       {"panel@night", {0.2f, 0.25f, 0.3f, 1}}};
    // The colours go into every theme, so the result does not depend on which one is current, and
    // Initialize() runs again after they are added.
    for (Kestu::UI::Theme& t : themes->m_themes) {
        for (const auto& [name, color] : night) t.m_namedColor.push_back({name, color});
        t.Initialize();
    }
    // Night mode is set before the screen opens, so the colours are right from the start and need
    // no change of mode.
    Kestu::Options::SetIsDaylight(false);
    UIResult* result = OpenResult(3);
    ASSERT_NE(result, nullptr);
    // Alpha is left out because the entrance animates it; the glow's alpha has its own check
    // below.
    const auto rgb = [](rt::Color c) { return glm::vec3(c.r, c.g, c.b); };
    EXPECT_EQ(rgb(result->m_resultText->GetColor()), rgb(night[0].second)) << "the message";
    EXPECT_EQ(rgb(result->m_levelText->GetColor()), rgb(night[1].second)) << "the level";
    EXPECT_EQ(rgb(result->m_timeText->GetColor()), rgb(night[0].second)) << "the time";
    EXPECT_EQ(rgb(result->m_backFx->GetColor()), rgb(night[2].second)) << "the glow";
    EXPECT_GT(result->m_backFx->Alpha(), 0.9f) << "shown, after the entrance";
    // The option is static, so daylight is put back for the tests that follow.
    Kestu::Options::SetIsDaylight(true);
}

// Reuses the ad service, listeners and player of the result tests under a name of its own.
class PauseTest : public ResultTest {};

TEST_F(PauseTest, FreezesTimeAndRetryWaitsForTheInterstitial) {
    // Eleven cleared levels are more than ten, so an interstitial is due on retry.
    PlayerManager::ClearLevel(11, 10, 1);
    auto* pause = m_ui->Open<Combyx::UIPause>("Pause");
    m_h->StepSeconds(0.5f);
    EXPECT_EQ(rt::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(pause->m_retryButton->Interactable());
    pause->OnRetry();
    // Read with no frame stepped, so OnRetry() itself must restore the time scale.
    EXPECT_EQ(rt::Time::TimeScale(), 1.0f) << "time runs again before the interstitial is asked for";
    EXPECT_EQ(m_replays, 0) << "the replay runs on the ad manager's callback";
    m_h->StepSeconds(1.0f);
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(m_replays, 1);
}

TEST_F(PauseTest, FalseArgumentDisablesRetryAndTheSoundToggleReadsMuted) {
    // Both starting states are tried, because the toggle is the reverse of the option. With sound
    // on it opens off, and switching it on turns the sound off; the other pass goes the opposite
    // way.
    for (bool soundOn : {true, false}) {
        Kestu::Options::SetSoundOn(soundOn);
        // The argument false takes retry away. The test above passes none and finds the button
        // enabled.
        auto* pause = m_ui->Open<Combyx::UIPause>("Pause", {false});
        m_h->StepSeconds(0.5f);
        EXPECT_FALSE(pause->m_retryButton->Interactable());
        ASSERT_NE(pause->m_soundToggle, nullptr);
        EXPECT_EQ(pause->m_soundToggle->IsOn(), !soundOn) << "on = muted";
        EXPECT_EQ(Kestu::Options::SoundOn(), soundOn) << "setting it while opening stores nothing";
        pause->m_soundToggle->SetIsOn(soundOn);
        EXPECT_EQ(Kestu::Options::SoundOn(), !soundOn);
        pause->OnHowToPlay();
        m_h->StepSeconds(0.5f);
        EXPECT_TRUE(IsOpen("HowToPlay"));
        EXPECT_TRUE(IsOpen("Pause")) << "how to play stacks above";
        // The upper screen is closed first and then the pause, with time for both to go before the
        // next pass opens it again.
        m_ui->Find("HowToPlay")->Close();
        pause->Close();
        m_h->StepSeconds(1.0f);
    }
}

}  // namespace

/*
 * Checks what the lobby does on opening and where its buttons lead. The fixture builds a player
 * with no daily reward waiting and level groups that cover the whole level range, and one test
 * swaps in a fresh player to make the reward screen open by itself. The others check that
 * presetting the light toggle is not taken for a player's change and that the Theme and Setting
 * buttons open their screens.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "game/flow/event_defines.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/ui_lobby.h"
#include "runtime/core/messenger.h"
#include "runtime/ui/toggle.h"
#include "screen_fixture.h"
#include "support/global_state.h"

namespace {

using Combyx::ContentsConfigure;
using Combyx::PlayerManager;

class LobbyTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        // Created inactive so that the level data is filled in before the components go live.
        auto* go = rt::GameObject::Create("Configs", nullptr, false);
        m_contents = go->AddComponent<ContentsConfigure>();
        m_contents->m_maxLevel = 270;
        // The three groups join without a gap or an overlap and end at 270, the same as the
        // highest level above.
        m_contents->m_groupInfos = {{1, 90, "level_group_1"}, {91, 180, "level_group_2"}, {181, 270, "level_group_3"}};
        m_config = go->AddComponent<Kestu::Sys::SystemConfigure>();
        go->SetActive(true);
        PlayerManager::CreateNewPlayer();
        PlayerManager::SetAvailableLevel(0);
        PlayerManager::DailyCheck();  // no reward waiting unless a test says so
    }
    // Player data and the available level are static, so both are put back once the base class has
    // finished its clean-up.
    void TearDown() override {
        ScreenTest::TearDown();
        PlayerManager::Initialize();
        PlayerManager::SetAvailableLevel(0);
    }
    // Asks for the state in the hierarchy, so an indicator under a hidden parent counts as hidden,
    // and so does a null one.
    static bool Shown(rt::GameObject* go) { return go && go->ActiveInHierarchy(); }

    testing_support::GlobalState m_globals;  // a fresh store and no record
    ContentsConfigure* m_contents = nullptr;
    Kestu::Sys::SystemConfigure* m_config = nullptr;
};

TEST_F(LobbyTest, WaitingDailyRewardOpensByItself) {
    PlayerManager::CreateNewPlayer();  // never checked: a reward is waiting
    ASSERT_TRUE(PlayerManager::IsNewDailyCheck());
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    ASSERT_NE(lobby, nullptr);
    Kestu::UI::UILayer* daily = m_ui->Find("DailyReward");
    ASSERT_NE(daily, nullptr);
    EXPECT_TRUE(Shown(lobby->m_dailyIndicator));
    // The check is made on the manager directly, in place of a claim on the screen. It has to come
    // before Close(), because closing is what makes the lobby look at the state again.
    PlayerManager::DailyCheck();
    daily->Close();
    m_h->StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen("DailyReward"));
    EXPECT_FALSE(Shown(lobby->m_dailyIndicator)) << "closing the reward refreshes the indicator";
}

TEST_F(LobbyTest, LightToggleSetWhileCreatingStoresNothing) {
    Kestu::Options::SetIsDaylight(false);
    int events = 0;
    rt::Messenger::AddListener(Combyx::EventDefines::UPDATE_OPTION_LIGHT, [&events] { ++events; }, this);
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    ASSERT_NE(lobby->m_lightToggle, nullptr);
    EXPECT_FALSE(lobby->m_lightToggle->IsOn());
    EXPECT_EQ(events, 0) << "the toggle set while creating is not an option change";
    lobby->m_lightToggle->SetIsOn(true);
    EXPECT_TRUE(Kestu::Options::IsDaylight());
    EXPECT_EQ(events, 1);
    // The callback refers to a local counter and TearDown() here removes no listeners, so it has
    // to be taken off before the test returns.
    rt::Messenger::RemoveAllOf(this);
}

TEST_F(LobbyTest, ThemeAndSettingButtonsOpenTheirScreens) {
    // Themes are made before the lobby opens, since one of the two buttons leads to the theme
    // screen.
    MakeThemes();
    for (const char* name : {"Theme", "Setting"}) {
        auto* lobby = Open<Combyx::UILobby>("Lobby");
        // The name serves as both screen name and button path, except for Setting, which sits
        // under Top. The std::string makes the comparison one of characters, not of pointers.
        ASSERT_TRUE(ClickOn(lobby, name == std::string("Setting") ? "Top/Setting" : name)) << name;
        m_h->StepSeconds(1.0f);
        Kestu::UI::UILayer* screen = m_ui->Find(name);
        ASSERT_NE(screen, nullptr) << name;
        // The screen is closed and given a second to go, so that the next pass clicks on a lobby
        // with nothing above it.
        screen->Close();
        m_h->StepSeconds(1.0f);
    }
}

}  // namespace

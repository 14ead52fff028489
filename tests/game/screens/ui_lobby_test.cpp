#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/stage_list.h"
#include "game/screens/ui_lobby.h"
#include "runtime/ui/button.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"
#include "runtime/ui/ui_image.h"
#include "screen_fixture.h"
#include "support/global_state.h"

namespace {

using Combyx::ContentsConfigure;
using Combyx::PlayerManager;
using Combyx::StageColumn;
using Combyx::StageListItemModel;
using Mode = StageListItemModel::Mode;
using Group = ContentsConfigure::GroupInfo;

TEST(StageList, ItemsArePerGroupAHeaderItsFullRowsThenOneFooter) {
    std::vector<int32_t> rows;
    const Group two[] = {{1, 90, "a"}, {91, 180, "b"}};
    const auto items = Combyx::BuildStageListItems(two, rows);
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items[0].m_mode, Mode::Group);
    EXPECT_EQ(items[11].m_mode, Mode::Group);
    EXPECT_EQ(items[11].m_index, 1);
    EXPECT_EQ(items[12].m_mode, Mode::Stage);
    EXPECT_EQ(items[12].m_index, 10) << "the second group's first row shows levels 91 to 99";
    EXPECT_EQ(items[22].m_mode, Mode::Reserved);
    EXPECT_EQ(items[22].m_index, 0);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[10], 12);

    const Group shortGroup[] = {{1, 8, "a"}};
    const auto few = Combyx::BuildStageListItems(shortGroup, rows);
    ASSERT_EQ(few.size(), 2u) << "a group of eight levels has a header and no rows";
    EXPECT_TRUE(rows.empty());
}

class LobbyTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        auto* go = rt::GameObject::Create("Configs", nullptr, false);
        m_contents = go->AddComponent<ContentsConfigure>();
        m_contents->m_maxLevel = 270;
        m_contents->m_groupInfos = {{1, 90, "level_group_1"}, {91, 180, "level_group_2"}, {181, 270, "level_group_3"}};
        m_config = go->AddComponent<Kestu::Sys::SystemConfigure>();
        go->SetActive(true);
        PlayerManager::CreateNewPlayer();
        PlayerManager::SetAvailableLevel(0);
        PlayerManager::DailyCheck();  // no reward waiting unless a test says so
    }
    void TearDown() override {
        ScreenTest::TearDown();
        PlayerManager::Initialize();
        PlayerManager::SetAvailableLevel(0);
    }
    void Clear(std::initializer_list<int32_t> ratings) {
        int32_t level = 0;
        for (int32_t r : ratings) PlayerManager::ClearLevel(++level, 10.0f, r);
    }
    Combyx::StageListAdapter* Adapter(Combyx::UILobby* lobby) { return lobby ? lobby->m_stageListAdapter : nullptr; }
    // The list's view of an item in sight, as its holder.
    Combyx::StageListItemViewsHolder* Holder(Combyx::UILobby* lobby, int item) {
        auto* adapter = Adapter(lobby);
        rt::GameObject* view = adapter && adapter->m_listView ? adapter->m_listView->ViewFor(item) : nullptr;
        return view ? adapter->HolderOf(view) : nullptr;
    }
    StageColumn* Column(Combyx::UILobby* lobby, int level) {
        Combyx::StageListItemViewsHolder* row = Holder(lobby, 1 + (level - 1) / 9);  // first group only
        return row ? row->m_stageColumns.at(static_cast<size_t>((level - 1) % 9)) : nullptr;
    }
    static bool Shown(rt::GameObject* go) { return go && go->ActiveInHierarchy(); }
    static int StarsShown(StageColumn* c) {
        int n = 0;
        for (rt::UiImage* s : c->m_ratingImages) n += Shown(&s->gameObject()) ? 1 : 0;
        return n;
    }

    testing_support::GlobalState m_globals;  // a fresh store and no record
    ContentsConfigure* m_contents = nullptr;
    Kestu::Sys::SystemConfigure* m_config = nullptr;
};

TEST_F(LobbyTest, ListShowsTheGroupsRowsAndFooter) {
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    ASSERT_NE(Adapter(lobby), nullptr);
    EXPECT_EQ(Adapter(lobby)->Data().size(), 34u);  // 3 × (1 + 10) + 1
    auto* header = Holder(lobby, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(Shown(header->m_group));
    EXPECT_FALSE(Shown(header->m_stage));
    EXPECT_EQ(header->m_groupLabel->GetText(), "Beginner");
    auto* row = Holder(lobby, 1);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->m_stageColumns.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row->m_stageColumns[static_cast<size_t>(i)]->Level(), i + 1) << "left to right";
    EXPECT_EQ(row->m_stageColumns[0]->m_levelNumber->GetText(), "1");
}

// Every column's state for a record: shown parts, stars and whether its button works.
TEST_F(LobbyTest, ColumnStatesFollowTheRecord) {
    struct Case {
        const char* name;
        std::initializer_list<int32_t> ratings;
        bool debug;
        int32_t level;
        bool completed, playable, interactable;
        int stars;
    };
    const Case cases[] = {
        {"no clears, level 1", {}, false, 1, false, true, true, 0},
        {"no clears, level 2", {}, false, 2, false, false, false, 0},
        {"five cleared, level 3", {2, 2, 1, 0, 2}, false, 3, true, true, true, 2},
        {"five cleared, level 4", {2, 2, 1, 0, 2}, false, 4, true, true, true, 1},
        {"five cleared, level 6", {2, 2, 1, 0, 2}, false, 6, false, true, true, 0},
        {"five cleared, level 7", {2, 2, 1, 0, 2}, false, 7, false, false, false, 0},
        {"debug, level 50", {}, true, 50, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager::CreateNewPlayer();
        PlayerManager::DailyCheck();
        PlayerManager::SetAvailableLevel(0);
        Clear(c.ratings);
        m_config->m_isDebugMode = c.debug;
        auto* go = rt::GameObject::Create("Column", nullptr, false);
        auto* col = go->AddComponent<StageColumn>();
        auto* button = go->AddComponent<rt::Button>();
        auto part = [go](const char* name) { return rt::GameObject::Create(name, &go->transform()); };
        col->m_lockGroup = part("Lock");
        col->m_playableGroup = part("Playable");
        col->m_completedIndicator = part("Check");
        for (int i = 0; i < 3; ++i) col->m_ratingImages.push_back(part("Star")->AddComponent<rt::UiImage>());
        go->SetActive(true);
        int32_t picked = 0;
        col->SetLevel(c.level, [&picked](int32_t l) { picked = l; });
        EXPECT_EQ(Shown(col->m_completedIndicator), c.completed);
        EXPECT_EQ(Shown(col->m_playableGroup), c.playable);
        EXPECT_EQ(Shown(col->m_lockGroup), !c.playable);
        EXPECT_EQ(button->IsInteractable(), c.interactable);
        EXPECT_EQ(StarsShown(col), c.stars);
        button->Press();
        EXPECT_EQ(picked, c.interactable ? c.level : 0);
        rt::Object::Destroy(go);
    }
}

TEST_F(LobbyTest, HeaderCountsStarsOfItsRows) {
    Clear({2, 2, 1, 0, 2});
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    auto* header = Holder(lobby, 0);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->m_progressLabel && header->m_progressImage && header->m_groupLabel);
    EXPECT_EQ(header->m_progressLabel->GetText(), "12/270");
    EXPECT_NEAR(header->m_progressImage->FillAmount(), 12.0f / 270.0f, 1e-6f);

    // A group without a full row counts nothing and divides by nothing.
    m_contents->m_groupInfos = {{1, 8, "level_group_1"}};
    Adapter(lobby)->UpdateList();
    m_h->Step();
    header = Holder(lobby, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->m_progressLabel->GetText(), "0/0");
    EXPECT_EQ(header->m_progressImage->FillAmount(), 0.0f);
}

TEST_F(LobbyTest, ArrowsStopAtTheEndOfEachGroup) {
    PlayerManager::ClearLevel(180, 10, 2);
    m_config->m_isDebugMode = true;
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    auto* adapter = Adapter(lobby);
    for (int32_t level : {89, 90, 91, 180}) {
        SCOPED_TRACE(level);
        const int row = (level - 1) / 9;
        adapter->m_listView->ScrollTo(adapter->RowList()[static_cast<size_t>(row)]);
        m_h->Step();
        auto* holder = Holder(lobby, adapter->RowList()[static_cast<size_t>(row)]);
        ASSERT_NE(holder, nullptr);
        StageColumn* c = holder->m_stageColumns[static_cast<size_t>((level - 1) % 9)];
        EXPECT_EQ(c->Level(), level);
        EXPECT_EQ(Shown(&c->m_arrowIndicator->gameObject()), level % 90 != 0);
    }
}

TEST_F(LobbyTest, FocusIsOnTheNextNewLevelOrTheOneReplayed) {
    struct Case {
        int32_t cleared, available, focused;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{5, 5, 6}, Case{5, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.cleared) + "/" + std::to_string(c.available));
        PlayerManager::CreateNewPlayer();
        PlayerManager::DailyCheck();
        for (int32_t l = 1; l <= c.cleared; ++l) PlayerManager::ClearLevel(l, 10, 1);
        PlayerManager::SetAvailableLevel(c.available);
        EXPECT_EQ(Combyx::FocusedLevel(), c.focused);
    }
    Clear({1, 1, 1, 1, 1});
    PlayerManager::SetAvailableLevel(3);
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    for (int32_t level = 1; level <= 9; ++level)
        EXPECT_EQ(Shown(Column(lobby, level)->m_focusedObject), level == 3) << level;
}

TEST_F(LobbyTest, PressingALevelPlaysIt) {
    Clear({2, 2});
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    StageColumn* third = Column(lobby, 3);
    ASSERT_NE(third, nullptr);
    int32_t played = 0;
    Adapter(lobby)->OnSelectCallback = [&played](int32_t l) { played = l; };
    Adapter(lobby)->m_listView->Refresh();
    third->StageButton()->Press();
    EXPECT_EQ(played, 3);
    EXPECT_EQ(Combyx::UILobby::NextLevel(), 3);
}

TEST_F(LobbyTest, ReopeningRebuildsTheList) {
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    EXPECT_EQ(StarsShown(Column(lobby, 1)), 0);
    lobby->gameObject().SetActive(false);
    PlayerManager::ClearLevel(1, 5, 2);
    lobby->gameObject().SetActive(true);
    m_h->Step();
    EXPECT_EQ(StarsShown(Column(lobby, 1)), 3);
    EXPECT_TRUE(Shown(Column(lobby, 2)->m_playableGroup));
}

TEST_F(LobbyTest, WaitingDailyRewardOpensByItself) {
    PlayerManager::CreateNewPlayer();  // never checked: a reward is waiting
    ASSERT_TRUE(PlayerManager::IsNewDailyCheck());
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(IsOpen("DailyReward"));
    EXPECT_TRUE(Shown(lobby->m_dailyIndicator));
}

TEST_F(LobbyTest, LightToggleSetWhileCreatingStoresNothing) {
    Kestu::Options::SetIsDaylight(false);
    auto* lobby = Open<Combyx::UILobby>("Lobby");
    ASSERT_NE(lobby->m_lightToggle, nullptr);
    EXPECT_FALSE(lobby->m_lightToggle->IsOn());
    EXPECT_FALSE(Kestu::Options::IsDaylight());
    lobby->OnToggleLight(true);
    EXPECT_TRUE(Kestu::Options::IsDaylight());
}

}  // namespace

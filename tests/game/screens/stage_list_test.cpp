/*
 * Checks how the lobby's level list is built from level groups and how its columns show a player's
 * progress. BuildItems turns the groups into headers, rows of nine levels and one reserved item at
 * the end, with a map from row number to item position. The lobby tests set up groups and a
 * player, open the shipped lobby and scroll to a row before they read its columns, because the
 * list recycles its views. Player progress is static state, so it is reset before and after each
 * lobby test, and levels are cleared before the lobby opens or is reopened.
 */
#include <gtest/gtest.h>

#include "framework/core/system_configure.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/flow/subscene_manager.h"
#include "game/screens/stage_list.h"
#include "game/screens/ui_lobby.h"
#include "runtime/ui/button.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "screen_fixture.h"
#include "support/log_capture.h"

namespace {

using Combyx::ContentsConfigure;
using Combyx::PlayerManager;
using Combyx::StageColumn;
using Combyx::StageListAdapter;
using Combyx::StageListItemModel;
using Mode = StageListItemModel::Mode;
using Groups = std::vector<ContentsConfigure::GroupInfo>;

// Two groups of 90 levels give 90 / 9 = 10 rows each: 1 + 10 + 1 + 10 + 1 = 23 items. `rows` maps
// a row to its item, so row 0 is item 1, and row 10 is item 12 because two headers come before it.
TEST(StageListItems, HeadersRowsAndOneReservedItem) {
    std::vector<int32_t> rows;
    const auto items = StageListAdapter::BuildItems(Groups{{1, 90, "a"}, {91, 180, "b"}}, &rows);
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items[0].m_mode, Mode::Group);
    EXPECT_EQ(items[11].m_mode, Mode::Group);
    EXPECT_EQ(items[11].m_index, 1);
    EXPECT_EQ(items[12].m_mode, Mode::Stage);
    EXPECT_EQ(items[12].m_index, 10) << "rows are counted across groups: levels 91 to 99";
    EXPECT_EQ(items[22].m_mode, Mode::Reserved);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[10], 12);
    // A group shorter than a row: a header and nothing under it.
    const auto shortGroup = StageListAdapter::BuildItems(Groups{{1, 9, "a"}, {10, 17, "b"}}, &rows);
    // Levels 1 to 9 fill one row, while 10 to 17 are eight levels and 8 / 9 gives none: two
    // headers, one row and the reserved item.
    ASSERT_EQ(shortGroup.size(), 4u);
    EXPECT_EQ(shortGroup[2].m_mode, Mode::Group);
    EXPECT_EQ(shortGroup[3].m_mode, Mode::Reserved);
    // The vector still held 20 entries from the first call, so a size of 1 shows that BuildItems
    // replaces its contents and does not append.
    EXPECT_EQ(rows.size(), 1u);
    // Even with no groups the reserved item is there.
    EXPECT_EQ(StageListAdapter::BuildItems({}, &rows).size(), 1u);
}

class LobbyListTest : public screens_test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LoadTexts();
        // The object is created inactive so that the level limit and the groups are in place
        // before the component wakes.
        auto* go = rt::GameObject::Create("Contents", nullptr, false);
        m_contents = go->AddComponent<ContentsConfigure>();
        m_contents->m_maxLevel = 270;
        // The third group has eight levels, one short of a row, so it adds a header and nothing
        // under it.
        m_contents->m_groupInfos = {{1, 90, "level_group_1"}, {91, 180, "level_group_2"}, {181, 188, "level_group_3"}};
        go->SetActive(true);
        PlayerManager::Initialize();
        PlayerManager::CreateNewPlayer();
        PlayerManager::SetAvailableLevel(0);
    }
    void TearDown() override {
        PlayerManager::Initialize();
        PlayerManager::SetAvailableLevel(0);
        ScreenTest::TearDown();
    }
    // Clears levels 1, 2, 3 and so on with the given ratings, each in 10 seconds: {2, 0} rates
    // level 1 with 2 and level 2 with 0.
    void Clear(std::initializer_list<int32_t> ratings) {
        int32_t level = 0;
        for (int32_t r : ratings) PlayerManager::ClearLevel(++level, 10.0f, r);
    }
    void SetDebug(bool debug) {
        auto* go = rt::GameObject::Create("SystemConfigure", nullptr, false);
        go->AddComponent<Kestu::Sys::SystemConfigure>()->m_isDebugMode = debug;
        go->SetActive(true);
    }
    Combyx::UILobby* OpenLobby() {
        auto* lobby = m_ui->Open<Combyx::UILobby>("Lobby");
        m_h->StepSeconds(0.5f);
        // The daily reward screen may come up together with the lobby; it is closed so that it
        // does not cover the list when a test clicks a level.
        if (auto* daily = m_ui->Find("DailyReward")) daily->Close();
        m_h->StepSeconds(0.5f);
        return lobby;
    }
    // The columns of the row holding `level`, scrolled into sight.
    std::vector<StageColumn*> Row(Combyx::UILobby* lobby, int32_t level) {
        StageListAdapter* adapter = lobby->m_stageListAdapter;
        // Level 91 gives (91 - 1) / 9 = row 10, which is item 12 here. The level must lie in a
        // full row: 181 would give row 20, past the end of the 20 rows.
        const int32_t item = adapter->RowList()[static_cast<size_t>((level - 1) / 9)];
        // A recycling list has views only for items near the visible part, so the scroll and two
        // frames must come before the holder is asked for.
        adapter->GetComponent<rt::RecyclingListView>()->ScrollTo(item);
        m_h->Step(2);
        Combyx::StageListItemViewsHolder* holder = adapter->HolderFor(item);
        // Without a holder the answer is an empty vector. The tests check for nine columns before
        // they index it.
        return holder ? holder->m_stageColumns : std::vector<StageColumn*>{};
    }
    static bool Shown(rt::GameObject* go) { return go && go->ActiveSelf(); }
    static int Stars(StageColumn* c) {
        int n = 0;
        for (rt::GameObject* s : c->m_ratingImages) n += Shown(s) ? 1 : 0;
        return n;
    }

    ContentsConfigure* m_contents = nullptr;
};

TEST_F(LobbyListTest, TheShippedLobbyListsEveryGroup) {
    Combyx::UILobby* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->m_stageListAdapter, nullptr);
    // Two groups with a header and ten rows each, the third group's lone header, and the reserved
    // item: 24.
    EXPECT_EQ(lobby->m_stageListAdapter->Data().size(), 1u + 10 + 1 + 10 + 1 + 1);
    const auto columns = Row(lobby, 91);
    ASSERT_EQ(columns.size(), 9u);
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_EQ(columns[i]->GetLevel(), 91 + static_cast<int32_t>(i)) << "left to right";
    EXPECT_EQ(columns[0]->m_levelNumber->GetText(), "91");
}

// What one column should show. `stars` is the rating plus one for a cleared level and 0 for an
// uncleared one, so a level rated 0 still shows one star.
struct ColumnCase {
    const char* what;
    int32_t level;
    bool playable, completed, focused;
    int stars;
};

// For a new player level 1 is open and focused although nothing is cleared; level 2 is locked and
// its button does not answer.
TEST_F(LobbyListTest, NoLevelCleared) {
    Combyx::UILobby* lobby = OpenLobby();
    const auto row = Row(lobby, 1);
    ASSERT_EQ(row.size(), 9u);
    for (const ColumnCase c : {ColumnCase{"first", 1, true, false, true, 0}, ColumnCase{"second", 2, false, false, false, 0}}) {
        SCOPED_TRACE(c.what);
        StageColumn* col = row[static_cast<size_t>(c.level - 1)];
        EXPECT_EQ(Shown(col->m_playableGroup), c.playable);
        EXPECT_EQ(Shown(col->m_lockGroup), !c.playable);
        EXPECT_EQ(col->StageButton()->Interactable(), c.playable);
        EXPECT_EQ(Shown(col->m_completedIndicator), c.completed);
        EXPECT_EQ(Shown(col->m_focusedObject), c.focused);
        EXPECT_EQ(Stars(col), c.stars);
    }
}

// Levels 1 to 5 rated 2, 2, 1, 0, 2: twelve stars in the header; the focus on the next new level.
TEST_F(LobbyListTest, FiveLevelsClearedShowTheirStarsAndTheGroupTotal) {
    Clear({2, 2, 1, 0, 2});
    Combyx::UILobby* lobby = OpenLobby();
    const auto row = Row(lobby, 1);
    ASSERT_EQ(row.size(), 9u);
    const ColumnCase cases[] = {{"rated 2", 1, true, true, false, 3}, {"rated 1", 3, true, true, false, 2}, {"rated 0", 4, true, true, false, 1},
                                {"next", 6, true, false, true, 0},    {"beyond", 7, false, false, false, 0}};
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        StageColumn* col = row[static_cast<size_t>(c.level - 1)];
        EXPECT_EQ(Shown(col->m_playableGroup), c.playable);
        EXPECT_EQ(Shown(col->m_completedIndicator), c.completed);
        EXPECT_EQ(Shown(col->m_focusedObject), c.focused);
        EXPECT_EQ(Stars(col), c.stars);
    }
    // Row scrolled to the first levels; this brings the header, item 0, into view so that it has a
    // holder.
    lobby->m_stageListAdapter->GetComponent<rt::RecyclingListView>()->ScrollTo(0);
    m_h->Step(2);
    Combyx::StageListItemViewsHolder* header = lobby->m_stageListAdapter->HolderFor(0);
    ASSERT_NE(header, nullptr);
    // Ratings 2, 2, 1, 0, 2 show 3 + 3 + 2 + 1 + 3 = 12 stars, out of 90 levels with three stars
    // each, 270.
    EXPECT_EQ(header->m_progressLabel->GetText(), "12/270");
    EXPECT_NEAR(header->m_progressImage->FillAmount(), 12.0f / 270.0f, 1e-5f);
    EXPECT_EQ(header->m_groupLabel->GetText(), Kestu::Table::TextTable::Localize("level_group_1"));
}

TEST_F(LobbyListTest, FocusStaysOnAReplayedOlderLevel) {
    Clear({2, 2, 1, 0, 2});
    PlayerManager::SetAvailableLevel(3);  // the last one played was level 3
    const auto row = Row(OpenLobby(), 1);
    ASSERT_EQ(row.size(), 9u);
    // Level 6 is the next new one, but the focus belongs to the level last played: index 2, which
    // is level 3, and no other in the row.
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(Shown(row[i]->m_focusedObject), i == 2) << i + 1;
}

TEST_F(LobbyListTest, ArrowsEndAtEveryNinetiethLevelAndDebugOpensAll) {
    // Set before the lobby opens. Nothing is cleared in this test, so level 90 can be open only
    // because of debug mode.
    SetDebug(true);
    Combyx::UILobby* lobby = OpenLobby();
    const auto row = Row(lobby, 90);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_TRUE(row[7]->m_arrowIndicator->gameObject().ActiveSelf()) << "level 89";
    EXPECT_FALSE(row[8]->m_arrowIndicator->gameObject().ActiveSelf()) << "level 90";
    EXPECT_TRUE(Shown(row[8]->m_playableGroup));
    EXPECT_TRUE(row[8]->StageButton()->Interactable());
}

TEST_F(LobbyListTest, AShortGroupShowsZeroOfZero) {
    Combyx::UILobby* lobby = OpenLobby();
    StageListAdapter* adapter = lobby->m_stageListAdapter;
    // Of the 24 items the reserved one is at 23, so the third header is at 22.
    const int header = static_cast<int>(adapter->Data().size()) - 2;  // the third group, then the footer
    ASSERT_EQ(adapter->Data()[static_cast<size_t>(header)].m_mode, Mode::Group);
    adapter->GetComponent<rt::RecyclingListView>()->ScrollTo(header);
    m_h->Step(2);
    Combyx::StageListItemViewsHolder* holder = adapter->HolderFor(header);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_progressLabel->GetText(), "0/0");
    // With no rows the total is 0, and the fill must be a plain 0 instead of the result of 0 / 0.
    EXPECT_EQ(holder->m_progressImage->FillAmount(), 0.0f);
}

TEST_F(LobbyListTest, PressingALevelPlaysItAndTheListIsRebuiltOnReopen) {
    // The manager has no subscenes registered, so a request to switch ends in a log line, and the
    // test reads that line as proof of the press.
    rt::GameObject::Create("Subscenes")->AddComponent<Combyx::SubsceneManager>();
    Clear({1});
    Combyx::UILobby* lobby = OpenLobby();
    const auto row = Row(lobby, 1);
    ASSERT_EQ(row.size(), 9u);
    testing_support::LogCapture log;
    // Level 1 is cleared, so level 2 at index 1 is open to the click.
    ASSERT_TRUE(Click(&row[1]->gameObject()));
    m_h->StepSeconds(1.0f);
    EXPECT_TRUE(log.Contains("Not registered subscene - Play")) << "the switch to level 2 was asked for";
    // Cleared meanwhile: the hidden lobby, shown again, shows it.
    lobby->Close();
    m_h->StepSeconds(0.5f);
    // Level 2 is cleared while the lobby is closed. After reopening it must show three stars, and
    // level 3 must be open.
    PlayerManager::ClearLevel(2, 5.0f, 2);
    m_ui->Open("Lobby");
    m_h->StepSeconds(0.5f);
    const auto again = Row(lobby, 1);
    ASSERT_EQ(again.size(), 9u);
    EXPECT_EQ(Stars(again[1]), 3);
    EXPECT_TRUE(Shown(again[2]->m_playableGroup));
}

}  // namespace

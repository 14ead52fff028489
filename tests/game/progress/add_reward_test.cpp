/*
 * Checks that only a game point reward raises the hint points and broadcasts UPDATE_ASSETS, while
 * Item and Unknown rewards leave both the points and the listener's count as they were.
 */
#include <gtest/gtest.h>

#include "framework/tables/reward.h"
#include "game/flow/event_defines.h"
#include "game/progress/player_manager.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"

namespace {

using Combyx::PlayerManager;
using Kestu::Table::Reward;
using Kestu::Table::RewardType;

TEST(PlayerManagerAddReward, OnlyGamePointsBecomeHintPoints) {
    // The earlier store is held here and put back at the end, so what this test stores stays out
    // of other tests.
    auto previous = rt::SettingsStore::SetCurrent(std::make_unique<rt::SettingsStore>());
    PlayerManager::Initialize();
    PlayerManager::CreateNewPlayer();
    int updates = 0;
    const auto id = rt::Messenger::AddListener(Combyx::EventDefines::UPDATE_ASSETS, [&] { ++updates; });
    const int before = PlayerManager::HintPoints();
    PlayerManager::AddReward(Reward(RewardType::Item, "x", 5));
    PlayerManager::AddReward(Reward(RewardType::Unknown, "", 5));
    EXPECT_EQ(PlayerManager::HintPoints(), before);
    EXPECT_EQ(updates, 0) << "nothing broadcast for a reward that is ignored";
    PlayerManager::AddReward(Reward(std::string_view("gamepoint"), "", 20));
    EXPECT_EQ(PlayerManager::HintPoints(), before + 20);
    EXPECT_EQ(updates, 1);
    // The listener captures the local counter by reference, so it has to go before the function
    // returns.
    rt::Messenger::RemoveListener(id);
    PlayerManager::Initialize();
    rt::SettingsStore::SetCurrent(std::move(previous));
}

}  // namespace

/*
 * Covers the lookups and the weighted reward draw of ContentsConfigure on a component built in
 * code, so its fields hold the code defaults until a test overwrites them. Lookups are tried at
 * the edges of their lists and must answer with a fallback value, not fail. The draws use one
 * seeded random source that each loop advances further.
 */
#include "game/progress/contents_configure.h"

#include <gtest/gtest.h>

#include "framework/tables/text_table.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Combyx::ContentsConfigure;
using Kestu::Table::RewardType;
using testing_support::LogCapture;

namespace {
class ContentsConfigureTest : public ::testing::Test {
protected:
    ContentsConfigure* Make() { return rt::GameObject::Create("Contents")->AddComponent<ContentsConfigure>(); }
    testing_support::Harness m_h;
};
}  // namespace

TEST_F(ContentsConfigureTest, CodeDefaultsAndRows) {
    auto* c = Make();
    EXPECT_EQ(c->m_maxLevel, 240);
    // Only full rows of nine levels count: 1-30 holds 30 levels and gives 3, 1-8 gives 0, and 1-9
    // gives 1. The reversed range 5-4 holds no level and gives 0.
    const std::tuple<int, int, int> rows[] = {{1, 27, 3}, {1, 30, 3}, {1, 8, 0}, {1, 9, 1}, {91, 180, 10}, {5, 4, 0}};
    for (auto [from, to, expected] : rows)
        EXPECT_EQ((ContentsConfigure::GroupInfo{from, to, ""}.GetMaxRow()), expected) << from << "-" << to;
}

TEST_F(ContentsConfigureTest, LookupsOutsideTheAuthoredValues) {
    auto* c = Make();
    c->m_ratingMessages = {"Good!", "Great!", "Perfect!"};
    c->m_groupInfos = {{1, 90, "missing_group_id"}};
    c->m_noAdProductId = "no_ads";
    EXPECT_EQ(c->GetRatingMessage(2), "Perfect!");
    // With three messages the valid ratings are 0 to 2, so 3 is the first one past the end.
    for (int bad : {-1, 3, 40}) {
        LogCapture cap;
        EXPECT_EQ(c->GetRatingMessage(bad), "") << bad;
        EXPECT_EQ(cap.Count("No rating message for rating " + std::to_string(bad)), 1u);
    }
    EXPECT_EQ(c->GetLevelGroupName(-1), "UNKNOWN");
    EXPECT_EQ(c->GetLevelGroupName(1), "UNKNOWN");
    EXPECT_FALSE(c->GetLevelGroup(1).has_value());
    EXPECT_EQ(c->GetLevelGroup(0)->m_maxLevel, 90);
    EXPECT_TRUE(c->IsNoAdsProduct("no_ads"));
    EXPECT_FALSE(c->IsNoAdsProduct("NO_ADS"));
    EXPECT_FALSE(c->IsNoAdsProduct(""));
}

TEST_F(ContentsConfigureTest, RandomRewardHonoursWeightsAndRange) {
    auto* c = Make();
    const ContentsConfigure::RandomReward rewards[] = {
        {RewardType::GamePoint, "hint", 1.0f, 2, 2},
        {RewardType::Item, "never", 0.0f, 5, 9},
    };
    rt::Random random(7);
    for (int i = 0; i < 500; ++i) {
        const auto r = c->GetRandomReward(rewards, random);
        ASSERT_EQ(r.m_type, RewardType::GamePoint);
        ASSERT_EQ(r.m_value, "hint");
        ASSERT_EQ(r.m_count, 2);
    }
    // Weights 1 and 3 should give items in about 3000 of 4000 draws. The other 1000 or so spread
    // over amounts 1 to 3, about 333 each, which leaves room above the limit of 250.
    const ContentsConfigure::RandomReward spread[] = {{RewardType::GamePoint, "a", 1, 1, 3}, {RewardType::Item, "b", 3, 0, 0}};
    int counts[4] = {}, items = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto r = c->GetRandomReward(spread, random);
        if (r.m_type == RewardType::Item) ++items;
        else ++counts[r.m_count];
    }
    EXPECT_NEAR(items, 3000, 150);
    EXPECT_EQ(counts[0], 0);
    for (int k = 1; k <= 3; ++k) EXPECT_GT(counts[k], 250) << "amount " << k << " drawn, both ends included";
    LogCapture cap;
    EXPECT_EQ(c->GetRandomReward({}, random).m_type, RewardType::Unknown);
    EXPECT_TRUE(cap.Contains("no rewards"));
}

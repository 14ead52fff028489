/*
 * Checks how table rows written as JSON turn into typed products, daily rewards and icons, and
 * what happens to values that can't be read. Product rows go through LoadJson and then Initialize,
 * after which they are found by id, walked in sorted order or listed by category. Daily rewards
 * take the same two steps but keep the order of the file. The icon table is a component instead,
 * which finds sprites by category and name and remembers the outcome of each lookup.
 */
#include "framework/tables/product_table.h"

#include <gtest/gtest.h>

#include "framework/tables/daily_reward_table.h"
#include "framework/tables/icon_table.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Table::DailyRewardTable;
using Kestu::Table::IconTable;
using Kestu::Table::PaymentType;
using Kestu::Table::ProductCategory;
using Kestu::Table::ProductDefine;
using Kestu::Table::ProductTable;
using Kestu::Table::RewardType;
using testing_support::LogCapture;

namespace {

// Loads and initializes in the order the table needs. A failed load is only recorded as a test
// failure, so the table is returned either way and never as null.
std::unique_ptr<ProductTable> Prepared(const char* json) {
    auto t = std::make_unique<ProductTable>();
    EXPECT_TRUE(t->LoadJson(json, "test"));
    t->Initialize();
    return t;
}

TEST(ProductTable, RewardsPackFromTheFrontAndKindsParse) {
    LogCapture cap;
    auto t = Prepared(R"({"table": "ProductTable", "rows": [
      {"id": "mixed", "category": "package", "order": 2, "paymentType": "IAP", "iapType": "nonconsumable",
       "product2Type": "GamePoint", "product2Count": 50, "product3Type": "Item", "product3Value": "hammer", "product3Count": 1},
      {"id": "empty", "category": "Booster", "order": 1, "paymentType": "GamePoint", "iapType": ""},
      {"id": "odd", "category": "Nothing", "order": 3, "paymentType": "Cash", "product1Type": "Gem", "product1Count": 2}
    ]})");
    const ProductDefine* mixed = t->Find<ProductDefine>("mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->Category, ProductCategory::Package);
    EXPECT_EQ(mixed->Payment, PaymentType::IAP);
    EXPECT_EQ(mixed->IAPProductType, Kestu::Sys::ProductType::NonConsumable);
    // The row fills only its second and third reward slots; they move up to positions 0 and 1,
    // which leaves position 2 null. Callers can therefore stop at the first gap.
    ASSERT_TRUE(mixed->Products[0] && mixed->Products[1]);
    EXPECT_EQ(mixed->Products[0]->m_type, RewardType::GamePoint);
    EXPECT_EQ(mixed->Products[0]->m_count, 50);
    EXPECT_EQ(mixed->Products[1]->m_type, RewardType::Item);
    EXPECT_FALSE(mixed->Products[2]);
    EXPECT_EQ(mixed->Price(), "UNKNOWN");

    const ProductDefine* empty = t->Find<ProductDefine>("empty");
    EXPECT_EQ(empty->RewardCount(), 0);
    EXPECT_EQ(empty->IAPProductType, Kestu::Sys::ProductType::Consumable);
    const ProductDefine* odd = t->Find<ProductDefine>("odd");
    // Names that match no kind become Unknown instead of dropping the row. The reward with the
    // unknown type is kept as well, and that name is logged.
    EXPECT_EQ(odd->Category, ProductCategory::Unknown);
    EXPECT_EQ(odd->Payment, PaymentType::Unknown);
    ASSERT_TRUE(odd->Products[0]);
    EXPECT_EQ(odd->Products[0]->m_type, RewardType::Unknown);
    EXPECT_EQ(odd->Products[0]->Name(), "Unknown");
    EXPECT_TRUE(cap.Contains("Requested value 'Gem' was not found."));

    // The file lists mixed, empty, odd with orders 2, 1, 3, so sorting by order puts empty first.
    std::vector<std::string> order;
    for (const auto& row : t->m_tables) order.push_back(row->m_id);
    EXPECT_EQ(order, (std::vector<std::string>{"empty", "mixed", "odd"}));
}

TEST(ProductTable, ListsByCategoryAndInterstitialPackages) {
    auto t = Prepared(R"({"table": "ProductTable", "rows": [
      {"id": "p1", "category": "Package", "order": 1, "maxPurchase": 0},
      {"id": "p2", "category": "Package", "order": 5, "maxPurchase": -1},
      {"id": "p3", "category": "Package", "order": 3, "maxPurchase": 1},
      {"id": "g", "category": "GamePoint", "order": 2}
    ]})");
    // Starts with a null entry to show that the call clears the list before filling it.
    std::vector<ProductDefine*> list{nullptr};
    t->GetInterstitialProducts(list);
    ASSERT_EQ(list.size(), 2u);
    // Highest order comes first here, the reverse of the table itself: p2 with 5, then p1 with 1.
    // p3, whose maxPurchase is 1, is left out, and g is not a package.
    EXPECT_EQ(list[0]->m_id, "p2");
    EXPECT_EQ(list[1]->m_id, "p1");
    t->GetList(ProductCategory::Package, list);
    // The plain category list takes all three packages whatever their maxPurchase. It clears the
    // list too, or the two entries from before would make five.
    EXPECT_EQ(list.size(), 3u);
}

TEST(ProductTable, BadNumbersAreLoggedWithTheirRow) {
    LogCapture cap;
    // Three ways to be unusable: order and bonusRate are text, and 1e99 is a valid JSON number but
    // far too large for a count. Each is logged by column, and the row stays in the table, with
    // order left at 0.
    auto t = Prepared(R"({"table": "ProductTable", "rows": [{"id": "x", "order": "first", "bonusRate": "nan", "product1Count": 1e99}]})");
    EXPECT_TRUE(cap.Contains("Row x: column \"order\" is not a number"));
    EXPECT_TRUE(cap.Contains("column \"bonusRate\""));
    EXPECT_TRUE(cap.Contains("column \"product1Count\""));
    EXPECT_EQ(t->Find<ProductDefine>("x")->m_order, 0);
}

TEST(DailyRewardTable, RowsKeepTheirOrderAndTypes) {
    DailyRewardTable t;
    LogCapture cap;
    ASSERT_TRUE(t.LoadJson(R"({"table": "DailyRewardTable", "rows": [
      {"id": "d2", "day": 2, "rewardType": "GamePoint", "rewardCount": 20},
      {"id": "d1", "day": 1, "rewardType": "", "rewardCount": 3}
    ]})", "test"));
    t.Initialize();
    // The row for day 2 is written first and stays first; rows are not sorted by day.
    EXPECT_EQ(t.IndexOf<Kestu::Table::DailyReward>(0)->m_id, "d2");
    EXPECT_EQ(t.IndexOf<Kestu::Table::DailyReward>(0)->Reward.m_count, 20);
    EXPECT_EQ(t.IndexOf<Kestu::Table::DailyReward>(0)->Reward.m_type, RewardType::GamePoint);
    EXPECT_EQ(t.IndexOf<Kestu::Table::DailyReward>(1)->Reward.m_type, RewardType::Unknown);
    EXPECT_EQ(DailyRewardTable::Instance(), &t);
}

TEST(IconTable, NamesIgnoreCaseAndAreLookedUpOnce) {
    testing_support::Harness h;
    auto* icons = rt::GameObject::Create("Icons")->AddComponent<IconTable>();
    // An atlas is found by position, the category's value being the index in this list: Icon is 0
    // and Shop is 1. Ship is 2, past the end, and so has no atlas at all.
    icons->m_atlasInfos = {{IconTable::Category::Icon, "Art/Icons/Icon"}, {IconTable::Category::Shop, ""}};
    const auto a = icons->GetIcon("GamePoint", IconTable::Category::Icon);
    const auto b = icons->GetIcon("gamepoint", IconTable::Category::Icon);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, icons->DefaultSprite()) << "the shipped gamepoint icon";
    // The two spellings share one cache entry, so the atlas was asked only once.
    EXPECT_EQ(icons->AtlasLookups(), 1);
    const auto missing = icons->GetIcon("no_such_icon", IconTable::Category::Icon);
    EXPECT_EQ(missing, icons->DefaultSprite());
    EXPECT_EQ(missing->rect.width, 2);
    EXPECT_EQ(missing->pivot, glm::vec2(1, 1));
    // The first request for this name raised the count from 1 to 2. This one differs only in case
    // and must be answered from the cache with the default sprite.
    icons->GetIcon("NO_SUCH_ICON", IconTable::Category::Icon);
    EXPECT_EQ(icons->AtlasLookups(), 2) << "a missing name is cached too";
    // Joined to the atlas folder as a path, this name would lead back to the existing icon.
    // Getting the default sprite shows that names can't be used to walk through folders.
    EXPECT_EQ(icons->GetIcon("../Icon/gamepoint", IconTable::Category::Icon), icons->DefaultSprite());
    EXPECT_EQ(icons->GetIcon("anything", IconTable::Category::Shop), nullptr) << "no atlas at position 1";
    LogCapture cap;
    // A category without an atlas gives null, unlike a missing name, which gives the default
    // sprite, so callers have to be ready for both.
    EXPECT_EQ(icons->GetIcon("x", IconTable::Category::Ship), nullptr);
    EXPECT_TRUE(cap.Contains("no atlas is configured for category 2"));
}

}  // namespace

/*
 * Loads the text, product and daily reward tables from their resource paths and checks the content
 * itself, not the loading code. Products are checked row by row for complete store codes, a price
 * and texts that exist, and daily rewards for numbering and rising amounts. A change to the tables
 * can fail this test without any change to the code.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/tables/daily_reward_table.h"
#include "framework/tables/product_table.h"
#include "framework/tables/text_table.h"
#include "support/log_capture.h"

namespace {

using Kestu::Table::DailyReward;
using Kestu::Table::DailyRewardTable;
using Kestu::Table::PaymentType;
using Kestu::Table::ProductCategory;
using Kestu::Table::ProductDefine;
using Kestu::Table::ProductTable;
using Kestu::Table::RewardType;
using Kestu::Table::Table;
using Kestu::Table::TextTable;

// The shipped products and daily rewards load without a log line, every row in full, and every
// text they name is in the text table.
TEST(ShopContent, ProductsAndDailyRewardsAreComplete) {
    // Has to exist before the first load, so that messages from both Load and Initialize are
    // caught.
    testing_support::LogCapture cap;
    auto text = Table::Load<TextTable>("Tables/TextTable");
    auto products = Table::Load<ProductTable>("Tables/ProductTable");
    auto daily = Table::Load<DailyRewardTable>("Tables/DailyRewardTable");
    ASSERT_TRUE(text && products && daily);
    text->Initialize();
    products->Initialize();
    daily->Initialize();
    for (const auto& line : cap.Lines())
        EXPECT_EQ(line.text.find("ERROR"), std::string::npos) << line.text;

    // Compared as whole sets at the end, so a product added to the table without being listed here
    // fails just like a missing one.
    const std::set<std::string> ids = {"product_no_ads", "product_hints_small", "product_hints_medium",
                                       "product_hints_large", "product_starter_pack"};
    std::set<std::string> seen;
    // Each flag must be set by at least one product, which keeps the bonus, tag and package cases
    // present in the table.
    bool hasBonus = false, hasTag = false, hasPackage = false;
    for (const auto& p : products->m_tables) {
        SCOPED_TRACE(p->m_id);
        seen.insert(p->m_id);
        EXPECT_EQ(p->Payment, PaymentType::IAP);
        EXPECT_NE(p->Category, ProductCategory::Unknown);
        EXPECT_FALSE(p->m_googleCode.empty());
        EXPECT_FALSE(p->m_iosCode.empty());
        EXPECT_GT(p->m_paymentValue, 0);
        EXPECT_NE(text->Find(p->m_nameTag), nullptr);
        EXPECT_NE(text->Find(p->m_descTag), nullptr);
        // The tag is optional, so only a product that has one needs a text for it.
        if (!p->m_tag.empty()) {
            EXPECT_NE(text->Find(p->m_tag), nullptr);
        }
        // Reward slots may be empty, so each is tested before use.
        for (const auto& r : p->Products)
            if (r) {
                EXPECT_EQ(r->m_type, RewardType::GamePoint);
            }
        hasBonus |= p->m_bonusRate > 0;
        hasTag |= !p->m_tag.empty();
        hasPackage |= p->Category == ProductCategory::Package && p->RewardCount() > 0;
    }
    EXPECT_EQ(seen, ids);
    EXPECT_EQ(products->Find<ProductDefine>("product_no_ads")->IAPProductType, Kestu::Sys::ProductType::NonConsumable);
    EXPECT_TRUE(hasBonus && hasTag && hasPackage);

    ASSERT_GE(daily->Count(), DailyRewardTable::CYCLE_DAYS);
    int previous = 0;
    for (int k = 0; k < daily->Count(); ++k) {
        const DailyReward* row = daily->IndexOf<DailyReward>(k);
        // Days start at 1 and follow the row order without gaps, so index 6 is day 7.
        EXPECT_EQ(row->m_day, k + 1);
        EXPECT_EQ(row->Reward.m_type, RewardType::GamePoint);
        EXPECT_GE(row->Reward.m_count, previous) << "rising to day 7";
        previous = row->Reward.m_count;
    }
    // The loop lets equal neighbours pass, so a table with the same amount every day would get
    // through it. This asks for a real rise from day 1 to day 7.
    EXPECT_GT(daily->IndexOf<DailyReward>(6)->Reward.m_count, daily->IndexOf<DailyReward>(0)->Reward.m_count);
}

}  // namespace

// Feeds arbitrary text to the product and daily-reward table readers, prepares what they read and
// reads every derived value the shop shows: none of it may crash, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/tables/daily_reward_table.h"
#include "framework/tables/product_table.h"
#include "runtime/core/debug_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Kestu::Table::ProductTable products;
    if (products.LoadJson(text, "fuzz")) {
        products.Initialize();
        std::vector<Kestu::Table::ProductDefine*> list;
        products.GetInterstitialProducts(list);
        products.GetList(Kestu::Table::ProductCategory::GamePoint, list);
        for (const auto& p : products.m_tables) {
            (void)p->Price();
            (void)p->RewardCount();
            for (const auto& r : p->Products)
                if (r) (void)r->Name();
        }
        auto copy = products.Clone();
        copy->Initialize();
    }
    Kestu::Table::DailyRewardTable daily;
    if (daily.LoadJson(text, "fuzz")) {
        daily.Initialize();
        for (int32_t k = 0; k < daily.Count(); ++k) (void)daily.IndexOf<Kestu::Table::DailyReward>(k)->Reward.m_count;
    }
    return 0;
}

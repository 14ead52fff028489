#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/tables/element.h"
#include "framework/tables/reward.h"
#include "framework/tables/table_of.h"

namespace Kestu::Table {

// One day of the seven-day cycle of the daily reward.
class DailyReward : public Element {
public:
    int32_t m_day = 0;
    std::string m_rewardType;
    std::string m_rewardValue;
    int32_t m_rewardCount = 0;

    ::Kestu::Table::Reward Reward;

    void Update() override;
    bool SetColumn(std::string_view column, std::string value) override;
};

// The cycle's rows in authored order (row k is the reward of the (k + 1)-th claim).
class DailyRewardTable : public TableOf<DailyReward> {
public:
    static constexpr std::string_view ClassName() { return "DailyRewardTable"; }
    static constexpr int32_t CYCLE_DAYS = 7;
    std::string_view TypeName() const override { return ClassName(); }
    std::unique_ptr<Table> Clone() const override { return std::unique_ptr<Table>(new DailyRewardTable(*this)); }

    DailyRewardTable() = default;
    ~DailyRewardTable() override;
    static DailyRewardTable* Instance() { return s_instance; }
    void Initialize() override;

private:
    DailyRewardTable(const DailyRewardTable&) = default;
    static inline DailyRewardTable* s_instance = nullptr;
};

}  // namespace Kestu::Table

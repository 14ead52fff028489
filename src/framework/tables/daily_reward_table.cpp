/*
 * Turns authored daily reward rows into typed Reward values and lets the table loader create this
 * table by name. SetColumn() stores the cells, Update() then builds Reward from them, and
 * Initialize() publishes the table through s_instance. The registration runs during static
 * initialisation.
 */
#include "framework/tables/daily_reward_table.h"

#include "framework/tables/column_parse.h"

namespace Kestu::Table {
namespace {
const bool s_kindRegistered = (Table::RegisterKind(DailyRewardTable::ClassName(),
                                                   []() -> std::unique_ptr<Table> { return std::make_unique<DailyRewardTable>(); }),
                               true);
}  // namespace

void DailyReward::Update() { Reward = ::Kestu::Table::Reward(std::string_view(m_rewardType), m_rewardValue, m_rewardCount); }

bool DailyReward::SetColumn(std::string_view column, std::string value) {
    // The comma drops ParseColumn's result: true means the column exists, even when its number was
    // unreadable.
    if (column == "day") return ParseColumn(value, m_day, m_id, column), true;
    if (column == "rewardType") return m_rewardType = std::move(value), true;
    if (column == "rewardValue") return m_rewardValue = std::move(value), true;
    if (column == "rewardCount") return ParseColumn(value, m_rewardCount, m_id, column), true;
    return Element::SetColumn(column, std::move(value));
}

DailyRewardTable::~DailyRewardTable() {
    // A clone that was never initialized, or was since replaced, must not clear another table's
    // pointer.
    if (s_instance == this) s_instance = nullptr;
}

void DailyRewardTable::Initialize() {
    TableOf<DailyReward>::Initialize();
    s_instance = this;
}

}  // namespace Kestu::Table

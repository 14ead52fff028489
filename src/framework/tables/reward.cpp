#include "framework/tables/reward.h"

#include "framework/tables/table.h"

namespace Kestu::Table {

Reward::Reward(std::string_view typeText, std::string value, int32_t count)
    : m_type(Table::EnumParse(typeText, RewardType::Unknown)), m_value(std::move(value)), m_count(count) {}

}  // namespace Kestu::Table

/*
 * Builds rewards from table text, gives them an icon and a name, and registers their type and
 * fields with the runtime.
 */
#include "framework/tables/reward.h"

#include "framework/platform/ascii.h"
#include "framework/tables/icon_table.h"
#include "framework/tables/table.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Table {

// "gamepoint" with count 5 gives a GamePoint reward of 5; unrecognised text gives Unknown but
// keeps its value and count.
Reward::Reward(std::string_view typeText, std::string value, int32_t count)
    : m_type(Table::EnumParse(typeText, RewardType::Unknown)), m_value(std::move(value)), m_count(count) {}

std::shared_ptr<const rt::Sprite> Reward::Icon() const {
    // Callers must expect null, both for other kinds and while no icon table is alive.
    if (m_type != RewardType::GamePoint || !IconTable::IsValidInstance()) return nullptr;
    return IconTable::Instance()->GetIcon("gamepoint", IconTable::Category::Icon);
}

std::string Reward::Name() const { return m_type == RewardType::GamePoint ? std::string() : std::string("Unknown"); }

}  // namespace Kestu::Table

RT_REGISTER_ENUM(Kestu::Table::RewardType, "Kestu.Table.RewardType") {
    // Uses the same member list as the table parser, so the two sets of names cannot drift apart.
    for (const auto& [name, value] : EnumMembers(Kestu::Table::RewardType{})) type.Value(std::string(name), value);
}
RT_REGISTER_TYPE(Kestu::Table::Reward, "Kestu.Table.Reward") {
    type.Field("m_type", &Kestu::Table::Reward::m_type);
    type.Field("m_value", &Kestu::Table::Reward::m_value);
    type.Field("m_count", &Kestu::Table::Reward::m_count);
}

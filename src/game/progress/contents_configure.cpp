/*
 * Answers lookups into the authored game settings: a weighted random reward, the message for a
 * rating, and a level group with its title. An empty list or an index out of range gives a
 * fallback value instead of a failure. The registrations at the end tie the field names to the
 * members that these lookups read.
 */
#include "game/progress/contents_configure.h"

#include "framework/core/log.h"
#include "framework/tables/text_table.h"

namespace Combyx {
namespace {
using Kestu::Log;
}  // namespace

Kestu::Table::Reward ContentsConfigure::GetRandomReward(std::span<const RandomReward> rewards, rt::Random& random) const {
    if (rewards.empty()) {
        Log::Error("GetRandomReward: no rewards to choose from");
        return {};
    }
    float sum = 0;
    for (const RandomReward& r : rewards) sum += r.m_percentage;
    // The draw is scaled to the sum and the first running total to reach it wins. With weights 20,
    // 30 and 50, a draw of 45 passes 20 and stops at 50, which picks the second entry.
    const float draw = random.Range(0.0f, sum);
    const RandomReward* pick = nullptr;
    float total = 0;
    for (const RandomReward& r : rewards) {
        total += r.m_percentage;
        if (draw <= total) {
            pick = &r;
            break;
        }
    }
    // Rounding can leave the draw above the running total.
    if (!pick) pick = &rewards[static_cast<size_t>(random.Range(0, static_cast<int>(rewards.size())))];
    // The integer Range leaves out its upper end, hence the + 1: bounds 1 and 3 can give 1, 2 or
    // 3. A maximum below the minimum gives the minimum.
    const int32_t amount = pick->m_maxValue >= pick->m_minValue ? random.Range(pick->m_minValue, pick->m_maxValue + 1) : pick->m_minValue;
    return Kestu::Table::Reward(pick->m_rewardType, pick->m_id, amount);
}

std::string ContentsConfigure::GetRatingMessage(int32_t rating) const {
    if (rating < 0 || static_cast<size_t>(rating) >= m_ratingMessages.size()) {
        Log::Error("No rating message for rating " + std::to_string(rating) + " (" + std::to_string(m_ratingMessages.size()) +
                   " authored)");
        return {};
    }
    return m_ratingMessages[static_cast<size_t>(rating)];
}

std::optional<ContentsConfigure::GroupInfo> ContentsConfigure::GetLevelGroup(int32_t index) const {
    // Unlike a missing rating message, an index outside the groups is not logged; the caller gets
    // nullopt.
    if (index < 0 || static_cast<size_t>(index) >= m_groupInfos.size()) return std::nullopt;
    return m_groupInfos[static_cast<size_t>(index)];
}

std::string ContentsConfigure::GetLevelGroupName(int32_t index) const {
    const std::optional<GroupInfo> group = GetLevelGroup(index);
    if (!group) return "UNKNOWN";
    return Kestu::Table::TextTable::Localize(group->m_groupName);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::ContentsConfigure::GroupInfo, "Combyx.ContentsConfigure.GroupInfo") {
    using G = Combyx::ContentsConfigure::GroupInfo;
    // Both bounds belong to the group: GetMaxRow adds one to their difference, so levels 1 to 90
    // make ten rows.
    type.Field("m_minLevel", &G::m_minLevel);
    type.Field("m_maxLevel", &G::m_maxLevel);
    type.Field("m_groupName", &G::m_groupName);
}
RT_REGISTER_TYPE(Combyx::ContentsConfigure::RandomReward, "Combyx.ContentsConfigure.RandomReward") {
    using R = Combyx::ContentsConfigure::RandomReward;
    type.Field("m_rewardType", &R::m_rewardType);
    type.Field("m_id", &R::m_id);
    // A weight relative to the other entries of the same list; the weights need not add up to 100.
    type.Field("m_percentage", &R::m_percentage);
    type.Field("m_minValue", &R::m_minValue);
    type.Field("m_maxValue", &R::m_maxValue);
}
RT_REGISTER_TYPE(Combyx::ContentsConfigure, "Combyx.ContentsConfigure") {
    using C = Combyx::ContentsConfigure;
    type.Field("m_maxLevel", &C::m_maxLevel);
    type.Field("m_ratingMessages", &C::m_ratingMessages);
    type.Field("m_blockColros", &C::m_blockColros);
    type.Field("m_noAdProductId", &C::m_noAdProductId);
    type.Field("m_advertisingReward", &C::m_advertisingReward);
    type.Field("m_groupInfos", &C::m_groupInfos);
}

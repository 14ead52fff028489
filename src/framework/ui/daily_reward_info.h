#pragma once
#include <cstdint>

#include "framework/tables/daily_reward_table.h"
#include "framework/ui/reward_info.h"

namespace Kestu::UI {

// One day of the daily cycle: a reward slot with a claimed mark and a next-claim highlight.
class DailyRewardInfo : public RewardInfo {
public:
    RT_COMPONENT(DailyRewardInfo);

    rt::Ref<rt::GameObject> m_checkedObject;
    rt::Ref<rt::GameObject> m_focused;

    const Table::DailyReward* DailyReward = nullptr;

    void SetDailyInfo(const Table::DailyReward* dailyReward, int32_t checkedDay, int32_t maxDay);
    // Claimed: m_day <= checkedDay. Highlighted: the next day to claim, checkedDay + 1, so after
    // six claims day 7 is the one highlighted.
    void UpdateCheckStatus(int32_t checkedDay, int32_t maxDay);
    bool IsChecked() const;
    bool IsFocused() const;
};

}  // namespace Kestu::UI

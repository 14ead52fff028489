/*
 * Shows one day's reward and derives its two marks from the number of claimed days. SetDailyInfo
 * stores the record first because UpdateCheckStatus reads the day from it. The marks have no field
 * of their own: IsChecked and IsFocused read them back from the active flags.
 */
#include "framework/ui/daily_reward_info.h"

#include "runtime/core/game_object.h"

namespace Kestu::UI {

void DailyRewardInfo::SetDailyInfo(const Table::DailyReward* dailyReward, int32_t checkedDay, int32_t maxDay) {
    DailyReward = dailyReward;
    if (dailyReward) SetReward(dailyReward->Reward);
    UpdateCheckStatus(checkedDay, maxDay);
}

void DailyRewardInfo::UpdateCheckStatus(int32_t checkedDay, int32_t maxDay) {
    if (!DailyReward) return;
    const int32_t day = DailyReward->m_day;
    if (rt::GameObject* checked = m_checkedObject.Get()) checked->SetActive(day <= checkedDay);
    // (checkedDay + 1) % maxDay would never reach the last day; the next claim is checkedDay + 1.
    if (rt::GameObject* focused = m_focused.Get()) focused->SetActive(maxDay > 0 && day == checkedDay + 1);
}

bool DailyRewardInfo::IsChecked() const { return m_checkedObject.Get() && m_checkedObject.Get()->ActiveSelf(); }
bool DailyRewardInfo::IsFocused() const { return m_focused.Get() && m_focused.Get()->ActiveSelf(); }

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::DailyRewardInfo, "Kestu.UI.DailyRewardInfo") {
    type.Base<Kestu::UI::RewardInfo>();
    type.Field("m_checkedObject", &Kestu::UI::DailyRewardInfo::m_checkedObject);
    type.Field("m_focused", &Kestu::UI::DailyRewardInfo::m_focused);
}

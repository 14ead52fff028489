/*
 * Shows the rewards of a seven-day cycle and hands out today's. Opening the screen asks
 * PlayerManager whether today's check is still due and keeps the answer in m_checked, which
 * decides between the claim label and a running countdown. Collecting marks the day, grants that
 * day's table row, saves, and then refreshes the slots and locks the button. Slots come from the
 * children in name order, so slot i shows table row i.
 */
#include "game/screens/ui_daily_reward.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/tables/daily_reward_table.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/widgets/button_ext.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/transform.h"
#include "runtime/core/wake.h"
#include "runtime/text/composite_format.h"
#include "runtime/text/culture.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/core/wake.h"

namespace Combyx {

using Kestu::Table::DailyReward;
using Kestu::Table::DailyRewardTable;

void UIDailyReward::Awake() {
    UILayer::Awake();
    CollectSlots();
}

void UIDailyReward::CollectSlots() {
    rt::GameObject& root = m_rewardElementRoot ? m_rewardElementRoot->gameObject() : gameObject();
    std::vector<Kestu::UI::DailyRewardInfo*> slots = root.GetComponentsInChildren<Kestu::UI::DailyRewardInfo>();
    // Slots are named in day order; ordinal comparison of their names puts them in that order.
    std::sort(slots.begin(), slots.end(), [](const auto* a, const auto* b) { return a->gameObject().Name() < b->gameObject().Name(); });
    m_dailyRewards.clear();
    for (auto* slot : slots) m_dailyRewards.emplace_back(slot);
}

std::string UIDailyReward::Countdown(rt::DateTime now) {
    const rt::DateTime midnight = now.Date().AddDays(1);
    // Whole seconds only: half a second before midnight already reads 00:00:00. At 23:00:00 the
    // gap is 3600 seconds, which gives 01:00:00.
    const int64_t seconds = (midnight.Ticks() - now.Ticks()) / rt::DateTime::TICKS_PER_SECOND;
    // At exactly midnight the gap is a full 86400 seconds; 24 % 24 makes that read 00:00:00 rather
    // than 24:00:00.
    const int hours = static_cast<int>(seconds / 3600) % 24, minutes = static_cast<int>(seconds / 60 % 60),
              secs = static_cast<int>(seconds % 60);
    return rt::Format(rt::Culture::Invariant(), "{0:00}:{1:00}:{2:00}", {hours, minutes, secs}).text.value_or("");
}

void UIDailyReward::RefreshCountdown() {
    if (rt::Text* label = m_claimText.Get()) label->SetText(Countdown(rt::Clock::Now()));
}

void UIDailyReward::ShowRows(bool setRewards) {
    const DailyRewardTable* table = DailyRewardTable::Instance();
    if (!table || table->Count() < DailyRewardTable::CYCLE_DAYS) {
        Kestu::Log::Error("DailyReward: the daily reward table needs 7 rows");
        return;
    }
    const int32_t checkedDay = PlayerManager::CheckedDay();
    const int32_t slots = static_cast<int32_t>(m_dailyRewards.size());
    // The shorter of table and slot list ends the loop, so surplus rows or slots are left alone.
    for (int32_t i = 0; i < table->Count() && i < slots; ++i) {
        Kestu::UI::DailyRewardInfo* slot = m_dailyRewards[static_cast<size_t>(i)].Get();
        if (!slot) continue;
        if (setRewards) slot->SetDailyInfo(table->IndexOf<DailyReward>(i), checkedDay, slots);
        else slot->UpdateCheckStatus(checkedDay, slots);
    }
}

void UIDailyReward::OnOpen() {
    UILayer::OnOpen();
    // A screen built inactive finds its slots only once it is shown.
    if (m_dailyRewards.empty()) CollectSlots();
    if (!PlayerManager::IsValid()) {
        Kestu::Log::Error("DailyReward opened before the player record was loaded");
        // Counting the day as claimed makes OnCollect return early even if the record arrives
        // while the screen is open.
        m_checked = true;
        Kestu::UI::Helper::ButtonExt::SetInteractable(m_claimButton.Get(), false);
        return;
    }
    m_checked = !PlayerManager::IsNewDailyCheck();
    Kestu::UI::Helper::ButtonExt::SetInteractable(m_claimButton.Get(), !m_checked);
    if (m_checked) RefreshCountdown();
    else if (rt::Text* label = m_claimText.Get()) label->SetText(Kestu::Table::TextTable::Localize("CLAIM"));
    ShowRows(true);
}

void UIDailyReward::Update() {
    // While a claim is due the label keeps its claim text, so there is nothing to tick.
    if (!m_checked) return;
    RefreshCountdown();
    // The label changes once a second; an idle window need not draw more often.
    rt::Wake::After(1.0, true);
}

void UIDailyReward::OnCollect() {
    if (m_checked || !PlayerManager::IsValid()) return;
    const DailyRewardTable* table = DailyRewardTable::Instance();
    if (!table || table->Count() < DailyRewardTable::CYCLE_DAYS) {
        // Claiming with no row to grant would use up the day for nothing.
        Kestu::Log::Error("DailyReward: the daily reward table needs 7 rows; nothing claimed");
        return;
    }
    // The day is marked before anything is granted; when the check is refused, no reward is given.
    if (!PlayerManager::DailyCheck()) return;
    // Turns a day counted from 1 into a row index: day 1 gives 7 % 7 = 0, day 7 gives 13 % 7 = 6,
    // and day 8 wraps to 0. Adding 6 instead of subtracting 1 keeps day 0 from giving a negative
    // index.
    const DailyReward* row = table->IndexOf<DailyReward>((PlayerManager::CheckedDay() + 6) % 7);
    PlayerManager::AddReward(row->Reward);
    // Saved after both changes, so the marked day and its reward are stored together.
    PlayerManager::Save();
    if (Kestu::UI::UIManager::IsValidInstance())
        Kestu::UI::UIManager::Instance()->Open("RewardMessage", {Kestu::Argument::Record(row->Reward)});
    // The rewards themselves are unchanged, so the slots only need their marks updated.
    ShowRows(false);
    m_checked = true;
    Kestu::UI::Helper::ButtonExt::SetInteractable(m_claimButton.Get(), false);
    RefreshCountdown();
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIDailyReward, "Combyx.UIDailyReward") {
    using D = Combyx::UIDailyReward;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_rewardElementRoot", &D::m_rewardElementRoot);
    type.Field("m_claimText", &D::m_claimText);
    type.Field("m_claimButton", &D::m_claimButton);
    type.Operation("OnCollect", &D::OnCollect);
}

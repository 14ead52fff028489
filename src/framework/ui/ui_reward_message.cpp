/*
 * Plays a queue of rewards through a ring of slots. OnOpen hides the slots and the description,
 * fills the queue and starts a short delay before the first ShowReward; after that a confirm click
 * outside an entrance takes the next entry. ShowReward hands the entry, or nothing once the queue
 * is empty, to Appear, which sends the old reward off, brings the new one in and blocks the button
 * and the back key meanwhile. Appear given nothing closes the display. Delays and tweens run on
 * real time, so a change of game speed doesn't affect them.
 */
#include "framework/ui/ui_reward_message.h"

#include "framework/core/log.h"
#include "framework/sound/sound_manager.h"
#include "framework/ui/widgets/button_ext.h"
#include "runtime/core/game_object.h"
#include "runtime/core/transform.h"
#include "runtime/tween/tweens.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"

namespace Kestu::UI {

RewardInfo* UIRewardMessage::Slot(int32_t index) const {
    if (m_rewardInfos.empty()) return nullptr;
    // The index wraps around the slots, so callers may pass one past the end. It has to be 0 or
    // more, as a negative value would turn into a huge size_t.
    return m_rewardInfos[static_cast<size_t>(index) % m_rewardInfos.size()].Get();
}

void UIRewardMessage::SetSlotAlpha(RewardInfo* slot, float alpha) {
    if (!slot) return;
    if (auto* group = slot->gameObject().GetComponent<rt::CanvasGroup>()) group->SetAlpha(alpha);
}

void UIRewardMessage::OnOpen() {
    UILayer::OnOpen();
    m_curReward.reset();
    m_slotIndex = 0;
    m_rewardList.clear();
    for (const auto& slot : m_rewardInfos) SetSlotAlpha(slot.Get(), 0);
    if (rt::Text* desc = m_descText.Get()) {
        rt::Color c = desc->GetColor();
        c.a = 0;
        desc->SetColor(c);
    }
    const ArgumentList& args = Arguments();
    for (size_t i = 0; i < args.Count(); ++i) {
        if (i == 0)
            if (const auto* list = args[0].AsRecord<std::vector<Table::Reward>>()) {
                for (const auto& r : *list) m_rewardList.emplace_back(r);
                // The list stands in for the single reward of item 0; items after it are still
                // read one by one.
                continue;
            }
        const auto* reward = args[i].AsRecord<Table::Reward>();
        // An item that is not a Reward is queued as an empty entry, which Appear takes as the sign
        // to close.
        m_rewardList.push_back(reward ? std::optional<Table::Reward>(*reward) : std::nullopt);
    }
    StartRoutine(OpenRoutine());
}

rt::Routine UIRewardMessage::OpenRoutine() {
    co_await rt::RealSeconds{0.25f};
    ShowReward();
}

bool UIRewardMessage::ShowReward() {
    std::optional<Table::Reward> next;
    const bool taken = !m_rewardList.empty();
    if (taken) {
        next = std::move(m_rewardList.front());
        m_rewardList.pop_front();
    }
    StartRoutine(Appear(std::move(next)));
    return taken;
}

// The reward comes by value, so the coroutine still owns it when ShowReward's local is gone.
rt::Routine UIRewardMessage::Appear(std::optional<Table::Reward> reward) {
    m_appearing = true;
    Helper::ButtonExt::SetInteractable(m_confirmButton.Get(), false);
    m_closeByBackkey = false;
    if (m_curReward) {
        // m_slotIndex already points at the next slot, so the leaving one is a step back; adding
        // the size first keeps the index from going negative. With 3 slots and m_slotIndex 0 this
        // gives 0 + 3 - 1 = 2, the last slot.
        if (RewardInfo* leaving = Slot(m_slotIndex + static_cast<int32_t>(m_rewardInfos.size()) - 1)) {
            rt::Tweens::LocalMoveY(leaving->transform(), 30, 0.3f).SetRealTime();
            if (auto* group = leaving->gameObject().GetComponent<rt::CanvasGroup>())
                rt::Tweens::To(group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, 0.3f)
                    .SetRealTime();
        }
        m_curReward.reset();
    }
    if (!reward) {
        m_appearing = false;
        Close();
        co_return;
    }
    RewardInfo* slot = Slot(m_slotIndex);
    if (!slot) {
        // A display without slots has nowhere to show a reward; it closes instead of dividing by zero.
        Log::Error("RewardMessage has no reward slots");
        m_appearing = false;
        m_closeByBackkey = true;
        Close();
        co_return;
    }
    m_curReward = reward;
    m_slotIndex = (m_slotIndex + 1) % static_cast<int32_t>(m_rewardInfos.size());
    slot->SetReward(*reward);
    if (rt::Text* desc = m_descText.Get()) {
        desc->SetText(reward->Desc());
        rt::Tweens::To(desc, [desc] { return desc->GetColor().a; },
                       [desc](float a) {
                           rt::Color c = desc->GetColor();
                           c.a = a;
                           desc->SetColor(c);
                       },
                       1.0f, 0.8f)
            .SetRealTime();
    }
    slot->transform().SetLocalPosition({0, -50, 0});
    // OutBack overshoots, so the slot rises a little past 0 before it settles there.
    rt::Tweens::LocalMoveY(slot->transform(), 0, 0.8f).SetEase(rt::Ease::OutBack).SetRealTime();
    if (auto* group = slot->gameObject().GetComponent<rt::CanvasGroup>())
        rt::Tweens::To(group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, 0.8f)
            .SetRealTime();
    if (m_rewardSfxClip && Sound::SoundManager::IsValidInstance())
        Sound::SoundManager::Instance()->PlayUISfx(m_rewardSfxClip.Shared(), 1.0f);
    // The wait outlasts the 0.8 second tweens by 0.2 seconds, so the button comes back once the
    // reward is at rest.
    co_await rt::RealSeconds{1.0f};
    Helper::ButtonExt::SetInteractable(m_confirmButton.Get(), true);
    m_closeByBackkey = true;
    m_appearing = false;
}

void UIRewardMessage::OnConfirm() {
    if (m_appearing) return;
    ShowReward();
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UIRewardMessage, "Kestu.UI.UIRewardMessage") {
    using M = Kestu::UI::UIRewardMessage;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_confirmButton", &M::m_confirmButton);
    type.Field("m_rewardInfos", &M::m_rewardInfos);
    type.Field("m_rewardSfxClip", &M::m_rewardSfxClip);
    type.Field("m_descText", &M::m_descText);
    type.Operation("OnConfirm", &M::OnConfirm);
}

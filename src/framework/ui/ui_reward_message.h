#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/tables/reward.h"
#include "framework/ui/reward_info.h"
#include "framework/ui/ui_layer.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/core/routine.h"
#include "runtime/template/asset_ref.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace Kestu::UI {

// The reward display ("RewardMessage"): the rewards just granted, one after another, each with a
// short entrance and a sound; it closes after the last. Arguments: one Reward per item, or a
// first item holding a list of rewards. It only shows; the rewards are granted already.
class UIRewardMessage : public UILayer {
public:
    RT_COMPONENT(UIRewardMessage);

    rt::Ref<rt::Button> m_confirmButton;
    std::vector<rt::Ref<RewardInfo>> m_rewardInfos;
    rt::AssetRef<rt::AudioClip> m_rewardSfxClip;
    rt::Ref<rt::Text> m_descText;

    void OnOpen() override;
    // Whether another reward was waiting; with none left the display closes.
    bool ShowReward();
    void OnConfirm();

    const std::optional<Table::Reward>& CurrentReward() const { return m_curReward; }
    int32_t SlotIndex() const { return m_slotIndex; }
    size_t Remaining() const { return m_rewardList.size(); }
    bool IsAppearing() const { return m_appearing; }

private:
    rt::Routine OpenRoutine();
    rt::Routine Appear(std::optional<Table::Reward> reward);
    void SetSlotAlpha(RewardInfo* slot, float alpha);
    RewardInfo* Slot(int32_t index) const;

    std::optional<Table::Reward> m_curReward;
    int32_t m_slotIndex = 0;
    std::deque<std::optional<Table::Reward>> m_rewardList;
    bool m_appearing = false;
};

}  // namespace Kestu::UI

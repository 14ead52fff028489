#pragma once
#include <string>
#include <vector>

#include "framework/ui/daily_reward_info.h"
#include "framework/ui/ui_layer.h"
#include "runtime/core/date_time.h"
#include "runtime/core/ref.h"

namespace rt {
class Button;
class Text;
class Transform;
}  // namespace rt

namespace Combyx {

// The daily reward ("DailyReward"): the seven rewards of the cycle with a mark on each claimed one
// and a highlight on the next, and a claim button that counts down to local midnight once today's
// reward is claimed.
class UIDailyReward : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIDailyReward);

    rt::Transform* m_rewardElementRoot = nullptr;
    rt::Ref<rt::Text> m_claimText;
    rt::Ref<rt::Button> m_claimButton;

    bool IsChecked() const { return m_checked; }
    const std::vector<rt::Ref<Kestu::UI::DailyRewardInfo>>& Slots() const { return m_dailyRewards; }

    void OnOpen() override;
    void OnCollect();

    // "01:00:00" at 23:00:00.
    static std::string Countdown(rt::DateTime now);

protected:
    void Awake() override;
    void Update() override;

private:
    void CollectSlots();
    void RefreshCountdown();
    void ShowRows(bool setRewards);

    std::vector<rt::Ref<Kestu::UI::DailyRewardInfo>> m_dailyRewards;
    bool m_checked = false;
};

}  // namespace Combyx

#pragma once
#include <cstdint>

#include "framework/ui/ui_layer.h"
#include "runtime/core/routine.h"

namespace rt {
class GameObject;
class Text;
class Toggle;
class Button;
}  // namespace rt
namespace Kestu::UI::Helper {
class JumppingIndicator;
}

namespace Combyx {

class StageListAdapter;

// The lobby's display: hint points, the next level to play and its play button, the level list,
// settings, shop, daily reward, the rewarded offer and the day or night switch.
class UILobby : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UILobby);

    rt::Toggle* m_lightToggle = nullptr;
    rt::Text* m_hintPointsText = nullptr;
    rt::Button* m_noAdButton = nullptr;
    rt::Text* m_latestLevelText = nullptr;
    StageListAdapter* m_stageListAdapter = nullptr;
    rt::GameObject* m_shopIndicator = nullptr;
    Kestu::UI::Helper::JumppingIndicator* m_shopJumpIndicator = nullptr;
    rt::GameObject* m_dailyIndicator = nullptr;
    Kestu::UI::Helper::JumppingIndicator* m_dailyJumpIndicator = nullptr;
    rt::GameObject* m_advertisingIndicator = nullptr;
    Kestu::UI::Helper::JumppingIndicator* m_advertisingJumpIndicator = nullptr;
    rt::Text* m_advertisingRewardText = nullptr;

    void OnOpen() override;
    void OnClose() override;
    void UpdateAssetInfo();
    void UpdateLatestLevel();
    void UpdateNoAds();
    void UpdateShopIndicator();
    void UpdateAdvertising(bool isAutoCheck);
    void UpdateDailyRewardStatus();
    void OnDailyReward();
    void OnShop();
    void OnSetting();
    void OnTheme();
    void OnPlay(int32_t level);
    void OnPlay();
    void OnAdvertising();
    void OnPurchasNoAds();
    void OnLeaderboards();
    void OnAchievements();
    void OnMoreGames();
    void OnFanPage();
    void OnToggleLight(bool isOn);
    void OnSelectLevel(int32_t level) { OnPlay(level); }
    void ScrollToAvailableStage();
    // min(the last level, the highest cleared level + 1).
    static int32_t NextLevel();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    rt::Routine ScrollSoon();

    bool m_initialized = false;
    bool m_started = false;
};

}  // namespace Combyx

#pragma once
#include <cstdint>

#include "framework/ui/ui_layer.h"

namespace rt {
class Text;
class Toggle;
class Button;
}  // namespace rt

namespace Combyx {

// The lobby's display: hint points, the next level to play and its play button, settings, shop
// and daily reward, and the day or night switch.
class UILobby : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UILobby);

    rt::Toggle* m_lightToggle = nullptr;
    rt::Text* m_hintPointsText = nullptr;
    rt::Button* m_noAdButton = nullptr;
    rt::Text* m_latestLevelText = nullptr;

    void OnOpen() override;
    void OnClose() override;
    void UpdateAssetInfo();
    void UpdateLatestLevel();
    void UpdateNoAds();
    void UpdateDailyRewardStatus() {}
    void OnDailyReward();
    void OnShop();
    void OnSetting();
    void OnPlay(int32_t level);
    void OnPlay();
    void OnToggleLight(bool isOn);
    // min(the last level, the highest cleared level + 1).
    static int32_t NextLevel();

protected:
    void Awake() override;

private:
    bool m_initialized = false;
};

}  // namespace Combyx

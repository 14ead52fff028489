#pragma once
#include <cstdint>

#include "framework/ui/ui_layer.h"
#include "runtime/core/routine.h"

namespace rt {
class Text;
class Toggle;
class Button;
}  // namespace rt

namespace Combyx {

class StageListAdapter;

// The lobby's display: hint points, the next level to play and its play button, settings, shop
// and daily reward, and the day or night switch.
class UILobby : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UILobby);

    rt::Toggle* m_lightToggle = nullptr;
    rt::Text* m_hintPointsText = nullptr;
    rt::Button* m_noAdButton = nullptr;
    rt::Text* m_latestLevelText = nullptr;
    StageListAdapter* m_stageListAdapter = nullptr;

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
    void OnSelectLevel(int32_t level) { OnPlay(level); }
    void ScrollToAvailableStage();
    // min(the last level, the highest cleared level + 1).
    static int32_t NextLevel();

protected:
    void Awake() override;
    void Start() override;
    // Reopened after its first frame: the list is rebuilt from the record and scrolled at once.
    void OnEnable() override;

private:
    rt::Routine ScrollLater();
    bool m_initialized = false;
    bool m_firstFrameDone = false;
};

}  // namespace Combyx

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/ui_play.h"
#include "runtime/core/routine.h"

namespace rt {
class UiImage;
class Toggle;
class Button;
}  // namespace rt

namespace Combyx {

// The display while a level is played: level, running and best time, stars, hint points, and the
// hint, reset, shop and day/night controls.
class UILevelPlay : public UIPlay {
public:
    RT_COMPONENT(UILevelPlay);

    rt::Text* m_hintPointsText = nullptr;
    rt::Toggle* m_lightToggle = nullptr;
    std::vector<rt::UiImage*> m_starImages;
    rt::Button* m_editButton = nullptr;
    rt::Text* m_recordedPlayTimeText = nullptr;
    rt::Text* m_currentPlayTimeText = nullptr;
    rt::GameObject* m_advertisingIndicator = nullptr;

    void OnOpen() override;
    void OnClose() override;
    void UpdateLevelInfo(int32_t level) override;
    void UpdateAdvertising(bool isAutoCheck);
    void OnAdvertising();
    void OnEdit();
    void UpdatePlayTime(float seconds);
    void UpdateRating(int32_t rating);
    void UpdateAssetInfo();
    void OnHint();
    void OnShop();
    void OnToggleLight(bool isOn);

    // "{0:00}:{1:00}:{2:00}" of whole seconds: hours, minutes, seconds.
    static std::string FormatTime(int32_t seconds);

protected:
    bool m_initialized = false;

private:
    rt::Routine StarEntrance();
    rt::Routine StarDrop(rt::UiImage* star);
};

}  // namespace Combyx

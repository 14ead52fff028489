#pragma once
#include "framework/ui/ui_layer.h"

namespace rt {
class Button;
class Toggle;
}  // namespace rt

namespace Combyx {

// The pause dialog: stops game time while open; resume, retry, home, how to play and sound.
// Arguments: none, or {retry allowed}.
class UIPause : public Kestu::UI::UILayer {
public:
    RT_COMPONENT(UIPause);

    rt::Toggle* m_soundToggle = nullptr;
    rt::Button* m_retryButton = nullptr;

    void OnOpen() override;
    void Close() override;
    void OnClose() override;

    void OnSoundToggle(bool isOn);
    void OnHowToPlay();
    void OnHome();
    void OnRetry();

private:
    bool m_initialized = false;
};

}  // namespace Combyx

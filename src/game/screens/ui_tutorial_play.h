#pragma once
#include "game/screens/ui_play.h"

namespace rt {
class Button;
}

namespace Combyx {

// The tutorial's display: the level label and a skip button, enabled while a level is played.
class UITutorialPlay : public UIPlay {
public:
    RT_COMPONENT(UITutorialPlay);

    rt::Button* m_skipButton = nullptr;

    void OnOpen() override;
    void OnReady() override;
    void OnEnd() override;
    // Only while a level is played: before it is ready or after it ended, nothing.
    void OnSkip();
    bool CanSkip() const { return m_canSkip; }
    // Pause without retry: the tutorial cannot replay a level.
    bool Back() override;

private:
    bool m_canSkip = false;
};

}  // namespace Combyx

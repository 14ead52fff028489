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

    void OnReady() override;
    void OnEnd() override;
    void OnSkip();
    // Pause without retry: the tutorial cannot replay a level.
    bool Back() override;
};

}  // namespace Combyx

#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Button;
class UiImage;
}  // namespace rt

namespace Kestu::UI {

// Blocks its button for m_intervalTime seconds of game time after every click, while the image's
// fill runs from 1 down to 0. Enabling it again unblocks the button at once.
class ButtonCoolTimer : public rt::Behaviour {
public:
    RT_COMPONENT(ButtonCoolTimer);

    rt::Ref<rt::UiImage> m_coolTimeImage;
    float m_intervalTime = 1;
    float m_latestClickTime = 0;

    void OnButtonClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetFill(float amount);

    rt::Ref<rt::Button> m_button;
};

}  // namespace Kestu::UI

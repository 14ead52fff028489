#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/tween.h"

namespace rt {
class Button;
class UiImage;
}  // namespace rt

namespace Kestu::UI::Helper {

// An icon on a button that greys out with it: its colour follows the button's normal or disabled
// colour (ButtonExt::SetInteractable).
class ButtonIcon : public rt::Behaviour {
public:
    RT_COMPONENT(ButtonIcon);

    static constexpr float FADE_SECONDS = 0.1f;

    void SetInteractable(rt::Button* button, bool interactable);

protected:
    void Awake() override;

private:
    rt::Ref<rt::UiImage> m_image;
    rt::Tween m_tween;
};

}  // namespace Kestu::UI::Helper

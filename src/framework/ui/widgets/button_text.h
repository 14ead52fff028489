#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/render/color.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/tween.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace Kestu::UI::Helper {

// A label on a button that greys out with it: its own colour while the button is interactable,
// that colour times the button's disabled colour otherwise (ButtonExt::SetInteractable).
class ButtonText : public rt::Behaviour {
public:
    RT_COMPONENT(ButtonText);

    static constexpr float FADE_SECONDS = 0.1f;

    void SetInteractable(rt::Button* button, bool interactable);
    const rt::Color& DefaultColor() const { return m_defColot; }

protected:
    void Awake() override;

private:
    // The label's colour the first time it is needed (a label under an inactive parent has not
    // woken when its button is first switched).
    void TakeDefault();

    rt::Ref<rt::Text> m_text;
    rt::Color m_defColot = rt::Color::White();
    bool m_hasDefault = false;
    rt::Tween m_tween;
};

}  // namespace Kestu::UI::Helper

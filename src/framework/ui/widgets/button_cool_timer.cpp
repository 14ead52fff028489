/*
 * Starts a cooldown when the button on the same object is clicked and ends it in Update. The
 * button's own interactable state marks whether a cooldown runs; there is no separate flag, so a
 * button disabled elsewhere is treated the same way. Awake must come before OnEnable and Update,
 * as it finds the button they work on.
 */
#include "framework/ui/widgets/button_cool_timer.h"

#include "framework/ui/widgets/button_ext.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/ui/button.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI {

void ButtonCoolTimer::Awake() {
    m_button = gameObject().GetComponent<rt::Button>();
    rt::Ref<ButtonCoolTimer> self(this);
    if (rt::Button* b = m_button.Get())
        b->OnClick().AddListener([self] {
            if (ButtonCoolTimer* t = self.Get(); t && t->IsActiveAndEnabled()) t->OnButtonClick();
        });
}

void ButtonCoolTimer::OnEnable() {
    Helper::ButtonExt::SetInteractable(m_button.Get(), true);
    SetFill(0);
}

void ButtonCoolTimer::OnButtonClick() {
    m_latestClickTime = rt::Time::TimeSinceStart();
    Helper::ButtonExt::SetInteractable(m_button.Get(), false);
    SetFill(1);
}

void ButtonCoolTimer::Update() {
    rt::Button* button = m_button.Get();
    if (!button || button->Interactable()) return;
    // An interval of 0 or less blocks for no time at all.
    float a = m_intervalTime > 0 ? 1 - (rt::Time::TimeSinceStart() - m_latestClickTime) / m_intervalTime : 0;
    // With an interval of 4 seconds, a is 0.75 one second after the click; from 4 seconds on it is
    // 0 or less, so the button is released and the fill is held at 0.
    if (a <= 0) {
        Helper::ButtonExt::SetInteractable(button, true);
        a = 0;
    }
    SetFill(a);
}

void ButtonCoolTimer::SetFill(float amount) {
    if (rt::UiImage* image = m_coolTimeImage.Get()) image->SetFillAmount(amount);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::ButtonCoolTimer, "Kestu.UI.ButtonCoolTimer") {
    type.Field("m_coolTimeImage", &Kestu::UI::ButtonCoolTimer::m_coolTimeImage);
    type.Field("m_intervalTime", &Kestu::UI::ButtonCoolTimer::m_intervalTime);
}

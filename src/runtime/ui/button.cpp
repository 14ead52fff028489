/*
 * Adds Click to the pointer events Selectable handles and turns each click into a Press.
 */
#include "runtime/ui/button.h"

namespace rt {

uint32_t Button::HandledPointerEvents() const { return Selectable::HandledPointerEvents() | PointerEvent::Click; }

void Button::Press() {
    // The check sits here so that direct calls and pointer clicks both pass it.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Invoke();
    m_onClickListeners.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace rt

RT_REGISTER_TYPE(rt::Button, "rt.Button") {
    type.Base<rt::Selectable>();
    type.Field("m_onClick", &rt::Button::m_onClick);
    type.Operation("Press", &rt::Button::Press);
}

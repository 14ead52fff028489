#include "runtime/ui/button.h"

namespace rt {

uint32_t Button::HandledPointerEvents() const { return Selectable::HandledPointerEvents() | PointerEvent::Click; }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace rt

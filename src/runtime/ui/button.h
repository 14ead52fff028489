#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/template/event_bindings.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/ui_event.h"

namespace rt {

// A control that runs its click listeners when pressed and released without a drag, while
// interactable.
class Button : public Selectable {
public:
    RT_COMPONENT(Button);

    // Listeners from code; the template's bindings (m_onClick) run first.
    UiEvent<>& OnClick() { return m_onClickListeners; }
    // Clicks it as a finger would (for code and tests); nothing while not interactable.
    void Press();

    uint32_t HandledPointerEvents() const override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    EventBindings m_onClick;
    UiEvent<> m_onClickListeners;
};

}  // namespace rt

#pragma once
#include "runtime/ui/selectable.h"
#include "runtime/ui/ui_event.h"

namespace rt {

// A control that runs its click listeners when pressed and released without a drag, while
// interactable.
class Button : public Selectable {
public:
    UiEvent<>& OnClick() { return m_onClick; }
    // Clicks it as a finger would (for code and tests); nothing while not interactable.
    void Press();

    uint32_t HandledPointerEvents() const override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    UiEvent<> m_onClick;
};

}  // namespace rt

#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Button;
}

namespace Kestu::UI::Helper {

// Base of widgets that do one thing when the button on their object is clicked.
class ButtonExecutor : public rt::Behaviour {
public:
    RT_COMPONENT(ButtonExecutor);

    virtual void OnButtonClick() {}

protected:
    // Subscribes OnButtonClick to the button's click.
    void Start() override;

    rt::Ref<rt::Button> button;
};

}  // namespace Kestu::UI::Helper

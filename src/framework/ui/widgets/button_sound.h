#pragma once
#include <string>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Button;
class Toggle;
}  // namespace rt

namespace Kestu::UI {

// Plays an interface sound on every click of the button, or every change of the toggle, on the
// same object, while enabled.
class ButtonSound : public rt::Behaviour {
public:
    RT_COMPONENT(ButtonSound);

    std::string m_sfxName;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    rt::Ref<rt::Button> m_button;
    rt::Ref<rt::Toggle> m_toggle;
    int m_clickId = 0;
    int m_changeId = 0;
};

}  // namespace Kestu::UI

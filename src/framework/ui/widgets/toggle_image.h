#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Graphic;
class Toggle;
}  // namespace rt

namespace Kestu::UI {

// Shows m_offImage only while the toggle on the same object is off: cross-faded over 0.1 s of
// real time when the toggle fades, switched at once otherwise.
class ToggleImage : public rt::Behaviour {
public:
    RT_COMPONENT(ToggleImage);

    static constexpr float FADE_SECONDS = 0.1f;

    rt::Ref<rt::Graphic> m_offImage;

    void OnChanged(bool isOn);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    rt::Ref<rt::Toggle> m_toggle;
};

}  // namespace Kestu::UI

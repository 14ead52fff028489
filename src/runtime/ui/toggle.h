#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/core/ref.h"
#include "runtime/template/event_bindings.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/ui_event.h"

namespace rt {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

// An on/off control. Its "on" graphic shows while on (fading over 0.1 s). Setting the value from
// code fires the change event like a click does (SetIsOnWithoutNotify does not). In a group,
// turning one on turns the others off, and unless the group allows it the last one cannot be
// switched off.
class Toggle : public Selectable {
public:
    RT_COMPONENT(Toggle);

    static constexpr float FADE_SECONDS = 0.1f;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Listeners from code; the template's bindings (m_onValueChanged) run first.
    UiEvent<bool>& OnValueChanged() { return m_onValueChangedListeners; }

    Graphic* OnGraphic() const { return m_graphic.Get(); }
    void SetOnGraphic(Graphic* g);
    ToggleGroup* Group() const { return m_group.Get(); }
    void SetGroup(ToggleGroup* group);
    ToggleTransition GetToggleTransition() const { return m_toggleTransition; }
    void SetToggleTransition(ToggleTransition t) { m_toggleTransition = t; }

    uint32_t HandledPointerEvents() const override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    bool m_isOn = false;
    Ref<Graphic> m_graphic;
    Ref<ToggleGroup> m_group;
    ToggleTransition m_toggleTransition = ToggleTransition::Fade;
    EventBindings m_onValueChanged;
    UiEvent<bool> m_onValueChangedListeners;

private:
    void Set(bool on, bool notify);
    void ShowOn(bool instant);
    ToggleGroup* m_registeredGroup = nullptr;
    friend class ToggleGroup;
};

}  // namespace rt

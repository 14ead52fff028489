/*
 * Keeps an on/off value in step with its graphic, its listeners and a group. Clicks and both
 * public setters end in Set, which checks the group's rule, stores the value, has the group turn
 * the others off, updates the graphic and then notifies. m_registeredGroup is set only while the
 * toggle is in a group's list, whereas m_group may name a group it has not joined yet.
 */
#include "runtime/ui/toggle.h"

#include "runtime/ui/toggle_group.h"

namespace rt {

uint32_t Toggle::HandledPointerEvents() const { return Selectable::HandledPointerEvents() | PointerEvent::Click; }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::SetOnGraphic(Graphic* g) {
    m_graphic = g;
    ShowOn(true);
}

// Leaves the old group first, so that no two groups list the toggle. A disabled toggle only stores
// the group and joins it in OnEnable.
void Toggle::SetGroup(ToggleGroup* group) {
    if (m_registeredGroup) m_registeredGroup->UnregisterToggle(*this);
    m_registeredGroup = nullptr;
    m_group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(*this);
        m_registeredGroup = group;
        if (m_isOn) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = m_group.Get(); g && !m_registeredGroup) {
        g->RegisterToggle(*this);
        m_registeredGroup = g;
        // Joining while on turns the others off without events, so of several that start on, the
        // last enabled stays on.
        if (m_isOn) g->NotifyToggleOn(*this, false);
    }
    ShowOn(true);
}

void Toggle::OnDisable() {
    if (m_registeredGroup) m_registeredGroup->UnregisterToggle(*this);
    m_registeredGroup = nullptr;
    Selectable::OnDisable();
}

void Toggle::Start() { ShowOn(true); }

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    ToggleGroup* group = m_registeredGroup;
    // The last toggle on in a group that does not allow switching off stays on.
    if (!on && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff() && !group->m_clearing) {
        bool other = false;
        for (Toggle* t : group->Toggles()) other = other || (t != this && t->m_isOn);
        if (!other) return;
    }
    // Stored before the group is told: if A is on and B is set, B becomes on, A goes off and fires
    // false, then B fires true.
    m_isOn = on;
    if (on && group) group->NotifyToggleOn(*this, notify);
    ShowOn(!IsActiveAndEnabled());
    if (notify) {
        m_onValueChanged.Invoke(Argument{m_isOn});
        m_onValueChangedListeners.Invoke(m_isOn);
    }
}

void Toggle::ShowOn(bool instant) {
    Graphic* g = m_graphic.Get();
    if (!g) return;
    const bool fade = !instant && m_toggleTransition == ToggleTransition::Fade;
    g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, fade ? FADE_SECONDS : 0.0f);
}

}  // namespace rt

RT_REGISTER_ENUM(rt::ToggleTransition, "rt.ToggleTransition") {
    type.Value("None", rt::ToggleTransition::None).Value("Fade", rt::ToggleTransition::Fade);
}
RT_REGISTER_TYPE(rt::Toggle, "rt.Toggle") {
    type.Base<rt::Selectable>();
    type.Field("m_isOn", &rt::Toggle::m_isOn);
    type.Field("m_graphic", &rt::Toggle::m_graphic);
    type.Field("m_group", &rt::Toggle::m_group);
    type.Field("m_toggleTransition", &rt::Toggle::m_toggleTransition);
    type.Field("m_onValueChanged", &rt::Toggle::m_onValueChanged);
    type.Operation("SetIsOn", &rt::Toggle::SetIsOn);
}

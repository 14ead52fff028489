/*
 * Holds the enabled toggles that joined it, as plain pointers it does not own, and turns the
 * others off when one goes on. While m_clearing is set, Toggle::Set skips the rule that keeps the
 * last one on, so the loops here can switch toggles off.
 */
#include "runtime/ui/toggle_group.h"

#include <algorithm>

#include "runtime/ui/toggle.h"

namespace rt {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : m_toggles)
        if (t->IsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    m_clearing = true;
    // A copy is walked because a listener may enable or disable a toggle, which changes m_toggles.
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    m_clearing = false;
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), &t) == m_toggles.end()) m_toggles.push_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) { std::erase(m_toggles, &t); }

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    m_clearing = true;
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) {
        if (t == &on || !t->IsOn()) continue;
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    m_clearing = false;
}

void ToggleGroup::Start() {
    // Without switch-off, a group whose toggles are all off starts with its first one on.
    if (!m_allowSwitchOff && !AnyTogglesOn() && !m_toggles.empty()) m_toggles.front()->SetIsOn(true);
}

// Clears each toggle's back pointer, which would otherwise dangle and be used by its next Set or
// OnDisable.
void ToggleGroup::OnDestroy() {
    for (Toggle* t : m_toggles) t->m_registeredGroup = nullptr;
    m_toggles.clear();
}

}  // namespace rt

RT_REGISTER_TYPE(rt::ToggleGroup, "rt.ToggleGroup") {
    type.Field("m_allowSwitchOff", &rt::ToggleGroup::m_allowSwitchOff);
}

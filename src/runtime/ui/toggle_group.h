#pragma once
#include "runtime/template/type_registry.h"
#include <vector>

#include "runtime/core/behaviour.h"

namespace rt {

class Toggle;

// Keeps at most one of its toggles on; with switch-off not allowed, exactly one once any is.
class ToggleGroup : public Behaviour {
public:
    RT_COMPONENT(ToggleGroup);

    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool on) { m_allowSwitchOff = on; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Toggle*>& Toggles() const { return m_toggles; }
    // Turns all off (each fires its change), even when switch-off is not allowed.
    void SetAllTogglesOff(bool notify = true);

    // Plumbing for Toggle.
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    void NotifyToggleOn(Toggle& t, bool notify);

protected:
    void Start() override;
    void OnDestroy() override;

    bool m_allowSwitchOff = false;

private:
    std::vector<Toggle*> m_toggles;
    bool m_clearing = false;
    friend class Toggle;
};

}  // namespace rt

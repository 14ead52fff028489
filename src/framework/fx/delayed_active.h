#pragma once
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Helper {

// Switches a list of objects on one after another: after a start delay, one per interval.
class DelayedActive : public rt::Behaviour {
public:
    RT_COMPONENT(DelayedActive);

    std::vector<rt::Ref<rt::GameObject>> m_targetObjects;
    float m_delayAtStart = 0;
    float m_interval = 1;
    bool m_autoActivate = false;

    // Restarts the sequence; a limit of 1 or more stops it after target `limit`, below 0 runs
    // through every target, 0 switches on only the first.
    void Activate(int limit);
    int ActiveIndex() const { return m_activeIndex; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Begin(int limit);
    void SwitchAllOff();

    float m_delayTime = 0;
    int m_activeIndex = 0;
    int m_limit = -1;
    float m_activeTime = 0;
};

}  // namespace Kestu::Helper

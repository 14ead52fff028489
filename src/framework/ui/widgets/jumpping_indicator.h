#pragma once
#include <optional>

#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"
#include "runtime/tween/sequence.h"

namespace Kestu::UI::Helper {

// Hops every 3 seconds of game time while active, to draw the eye to an offer: a jump of 10
// units over 0.5 s, then a smaller one of 5 over 0.3 s, back to where it stands.
class JumppingIndicator : public rt::Behaviour {
public:
    RT_COMPONENT(JumppingIndicator);

    static constexpr float INTERVAL = 3.0f;

    bool m_isActive = false;

    bool IsActive() const { return m_active.value_or(false); }
    // Switched on, it hops at once; switched off, the hop under way finishes.
    void SetIsActive(bool active);
    int HopCount() const { return m_hops; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::optional<bool> m_active;
    rt::Sequence m_jump;
    bool m_built = false;
    float m_latestJumingTime = 0;
    bool m_hopped = false;
    int m_hops = 0;
};

}  // namespace Kestu::UI::Helper

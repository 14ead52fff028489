/*
 * Each Update while active compares the game time since the last hop with INTERVAL, and either
 * asks to be woken when the rest has passed or plays the hop. The sequence is built at the first
 * hop and restarted for later ones.
 */
#include "framework/ui/widgets/jumpping_indicator.h"

#include "runtime/core/time.h"
#include "runtime/core/transform.h"
#include "runtime/tween/tweens.h"
#include "runtime/core/wake.h"

namespace Kestu::UI::Helper {

void JumppingIndicator::SetIsActive(bool active) {
    // Clearing m_hopped skips the interval test in the next Update. Setting it active again while
    // it is active leaves the rhythm alone.
    if (active && !IsActive()) m_hopped = false;
    m_active = active;
}

void JumppingIndicator::Start() {
    if (!IsActive()) m_active = m_isActive;
}

void JumppingIndicator::Update() {
    if (!IsActive()) return;
    const float now = rt::Time::TimeSinceStart();
    if (m_hopped && now - m_latestJumingTime < INTERVAL) {
        // 1.2 s after a hop this asks for a wake-up in 1.8 s.
        rt::Wake::After(INTERVAL - (now - m_latestJumingTime));
        return;
    }
    if (!m_built) {
        rt::Transform& t = transform();
        const glm::vec3 home = t.LocalPosition();
        m_jump = rt::Tweens::NewSequence(&gameObject());
        // Both jumps end at `home`, so the object lands where it stood; without auto-kill switched
        // off, Restart would have no sequence left to replay.
        m_jump.Append(rt::Tweens::LocalJump(t, home, 10, 1, 0.5f))
            .Append(rt::Tweens::LocalJump(t, home, 5, 1, 0.3f))
            .SetAutoKill(false);
        m_built = true;
    } else {
        m_jump.Restart();
    }
    m_latestJumingTime = now;
    m_hopped = true;
    ++m_hops;
}

void JumppingIndicator::OnDestroy() {
    m_jump.Kill();
    m_built = false;
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::JumppingIndicator, "Kestu.UI.Helper.JumppingIndicator") {
    type.Field("m_isActive", &Kestu::UI::Helper::JumppingIndicator::m_isActive);
    type.Operation("SetIsActive", &Kestu::UI::Helper::JumppingIndicator::SetIsActive);
}

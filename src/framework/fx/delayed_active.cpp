/*
 * Runs a timed sequence that switches listed objects on one at a time. Begin loads two countdowns,
 * the start delay and the interval, and Update spends them in that order, asking for a wake when
 * the running one is due. Enabling or disabling the component switches the whole list off, while
 * Activate leaves targets that are already on as they are.
 */
#include "framework/fx/delayed_active.h"

#include <algorithm>

#include "runtime/core/time.h"
#include "runtime/core/wake.h"

namespace Kestu::Helper {

void DelayedActive::SwitchAllOff() {
    for (auto& ref : m_targetObjects)
        if (rt::GameObject* go = ref.Get()) go->SetActive(false);
}

void DelayedActive::Begin(int limit) {
    m_activeIndex = 0;
    m_limit = limit;
    m_activeTime = m_interval;
    m_delayTime = m_delayAtStart;
    rt::Wake::NextFrame();
}

void DelayedActive::Activate(int limit) { Begin(limit); }

void DelayedActive::OnEnable() {
    SwitchAllOff();
    if (m_autoActivate) Begin(-1);
}

void DelayedActive::OnDisable() { SwitchAllOff(); }

void DelayedActive::Update() {
    const float dt = rt::Time::DeltaTime();
    if (m_delayTime > 0) {
        m_delayTime = std::max(0.0f, m_delayTime - dt);
        rt::Wake::After(m_delayTime);
        return;
    }
    // Zero or less means no step is due, which is how a finished sequence stays idle.
    if (m_activeTime <= 0) return;
    m_activeTime -= dt;
    if (m_activeTime > 0) {
        rt::Wake::After(m_activeTime);
        return;
    }
    // Never past the last target, whatever the limit says; nothing at all without targets.
    const int count = static_cast<int>(m_targetObjects.size());
    if (m_activeIndex >= count) return;
    if (rt::GameObject* go = m_targetObjects[static_cast<size_t>(m_activeIndex)].Get()) go->SetActive(true);
    ++m_activeIndex;
    // The index has already advanced here, so limit 2 passes at 1 and 2 and fails at 3, with three
    // targets on; limit 0 fails both tests after the first.
    const bool more = m_activeIndex < count && ((m_limit >= 1 && m_activeIndex <= m_limit) || m_limit < 0);
    if (more) {
        m_activeTime = m_interval;
        rt::Wake::After(m_interval);
    }
}

}  // namespace Kestu::Helper

RT_REGISTER_TYPE(Kestu::Helper::DelayedActive, "Kestu.Helper.DelayedActive") {
    using D = Kestu::Helper::DelayedActive;
    type.Field("m_targetObjects", &D::m_targetObjects);
    type.Field("m_delayAtStart", &D::m_delayAtStart);
    type.Field("m_interval", &D::m_interval);
    type.Field("m_autoActivate", &D::m_autoActivate);
    type.Operation("Activate", &D::Activate);
}

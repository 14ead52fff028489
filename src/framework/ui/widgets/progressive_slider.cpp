/*
 * Moves a slider linearly to a target. SetValue stores the whole signed distance in m_step, and
 * Update adds the share of it that matches the frame's game time until the target is reached.
 * UpdatePoint writes the value without notifying, so the movement does not set off the slider's
 * change listeners.
 */
#include "framework/ui/widgets/progressive_slider.h"

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/ui/slider.h"
#include "runtime/core/wake.h"

namespace Kestu::UI::Helper {

void ProgressiveSlider::Awake() {
    if (!m_slider) m_slider = gameObject().GetComponent<rt::Slider>();
    // Fixes the scale for the setters: 0 is an empty bar and 1 a full one.
    if (rt::Slider* s = m_slider.Get()) s->SetRange(0, 1);
}

void ProgressiveSlider::InitValue(float value) {
    m_current = m_target = value;
    m_running = false;
    UpdatePoint();
}

void ProgressiveSlider::SetValue(float curValue, float dstValue, float duration) {
    m_current = curValue;
    SetValue(dstValue, duration);
}

void ProgressiveSlider::SetValue(float dstValue, float duration) {
    m_target = dstValue;
    m_step = m_target - m_current;
    if (m_step == 0) return;
    m_duration = duration;
    // No time to move in: the step would divide by zero, or never end while paused.
    if (duration <= 0) {
        m_current = m_target;
        m_running = false;
    } else {
        m_running = true;
    }
    UpdatePoint();
}

void ProgressiveSlider::Update() {
    if (!m_running) return;
    rt::Wake::NextFrame();
    // From 0.2 to 0.7 over 2 s, m_step is 0.5 and a frame of 0.1 s adds 0.025.
    m_current += m_step * rt::Time::DeltaTime() / m_duration;
    // The sign of m_step picks the comparison. Setting the exact target removes both overshoot and
    // rounding error.
    if (m_step > 0 ? m_current >= m_target : m_current <= m_target) {
        m_current = m_target;
        m_running = false;
    }
    UpdatePoint();
}

void ProgressiveSlider::UpdatePoint() {
    if (rt::Slider* s = m_slider.Get()) s->SetValueWithoutNotify(m_current);
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ProgressiveSlider, "Kestu.UI.Helper.ProgressiveSlider") {
    type.Field("m_duration", &Kestu::UI::Helper::ProgressiveSlider::m_duration);
    type.Field("m_slider", &Kestu::UI::Helper::ProgressiveSlider::m_slider);
}

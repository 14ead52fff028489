/*
 * Counts a displayed whole number up or down to a target. The setters store the ends, Begin
 * derives the distance to cover, and Update turns each frame's time into whole steps, keeping the
 * fraction in m_carry for the next frame. UpdatePoint writes the number to the label.
 */
#include "framework/ui/widgets/progressive_point.h"

#include <cmath>
#include <cstdlib>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/text.h"
#include "runtime/core/wake.h"

namespace Kestu::UI::Helper {

void ProgressivePoint::Awake() {
    if (!m_text) m_text = gameObject().GetComponent<rt::Text>();
}

void ProgressivePoint::InitValue(int64_t value) {
    m_current = m_target = value;
    m_running = false;
    UpdatePoint();
}

void ProgressivePoint::SetValue(int64_t curValue, int64_t dstValue, float duration) {
    // The start must be stored first, since Begin measures the distance from m_current.
    m_current = curValue;
    SetValue(dstValue, duration);
}

void ProgressivePoint::SetValue(int64_t dstValue, float duration) {
    m_target = dstValue;
    Begin(duration);
    UpdatePoint();
}

void ProgressivePoint::Begin(float duration) {
    m_duration = duration;
    m_carry = 0;
    // The full distance, not yet a speed; Update divides it by the duration.
    m_rate = static_cast<double>(std::llabs(m_target - m_current));
    // No time to count in: the count would divide by zero, or never end while paused.
    if (duration <= 0) {
        m_current = m_target;
        m_running = false;
        return;
    }
    m_running = m_current != m_target;
}

void ProgressivePoint::Update() {
    if (!m_running) return;
    rt::Wake::NextFrame();  // counting, though not every frame shows a new number
    // Taken before the step, because after an overshoot the comparison would point the other way.
    const bool up = m_target > m_current;
    // From 0 to 500 over 2 s, a frame of 0.01 s adds 2.5: the number moves by 2 and 0.5 is carried
    // over. Without the carry, slow counts would never move.
    m_carry += static_cast<double>(rt::Time::DeltaTime()) * m_rate / m_duration;
    if (m_carry >= 1) {
        const double whole = std::floor(m_carry);
        m_carry -= whole;
        const int64_t step = static_cast<int64_t>(whole);
        m_current += up ? step : -step;
    }
    // A long frame can step past the target, so the number is pinned to it and the count ends.
    if (up ? m_current >= m_target : m_current <= m_target) {
        m_current = m_target;
        m_running = false;
    }
    UpdatePoint();
}

void ProgressivePoint::UpdatePoint() {
    rt::Text* text = m_text.Get();
    if (!text) return;
    const rt::FormatResult r = rt::Format("{0:n0}", {m_current});
    // If formatting yields no text, the plain digits are shown.
    text->SetText(r.text.value_or(std::to_string(m_current)));
}

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::ProgressivePoint, "Kestu.UI.Helper.ProgressivePoint") {
    type.Field("m_duration", &Kestu::UI::Helper::ProgressivePoint::m_duration);
    type.Field("m_text", &Kestu::UI::Helper::ProgressivePoint::m_text);
}

/*
 * Turns a pointer position into a number within a range and shows that number by moving the
 * anchors of two optional rectangles. A press or drag goes through SetFromPointer to a 0..1
 * fraction, SetNormalizedValue scales it to the range, and Set clamps, stores, redraws and
 * notifies. Range and rounding changes also go back through Set, so the stored value is refitted
 * at once.
 */
#include "runtime/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/game_object.h"
#include "runtime/ui/pointer_event_data.h"
#include "runtime/ui/rect_transform.h"

namespace rt {

uint32_t Slider::HandledPointerEvents() const {
    return Selectable::HandledPointerEvents() | PointerEvent::InitializePotentialDrag | PointerEvent::Drag;
}

void Slider::SetRange(float min, float max) {
    m_minValue = min;
    // A maximum below the minimum collapses the range: SetRange(5, 2) gives 5..5. The std::clamp
    // in Set needs its low bound not above its high one.
    m_maxValue = std::max(min, max);
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero; it reads as 0, which puts the handle at the left end.
    if (m_maxValue <= m_minValue) return 0;
    return (m_value - m_minValue) / (m_maxValue - m_minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFillRect(RectTransform* r) {
    m_fillRect = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    m_handleRect = r;
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The stored value is refitted to the range without telling listeners.
    Set(m_value, false);
    UpdateVisuals();
}

// With whole numbers on and a range of 0..10, 3.6 is stored as 4; a further drag to 4.2 rounds to
// 4 again and notifies nobody. Listeners run last, when the value and rectangles are already up to
// date.
void Slider::Set(float v, bool notify) {
    v = std::clamp(v, m_minValue, m_maxValue);
    if (m_wholeNumbers) v = std::round(v);
    const bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify) {
        m_onValueChanged.Invoke(Argument{m_value});
        m_onValueChangedListeners.Invoke(m_value);
    }
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (m_fillRect) m_fillRect->SetAnchors({0, 0}, {t, 1});
    if (m_handleRect) m_handleRect->SetAnchors({t, 0}, {t, 1});
}

void Slider::SetFromPointer(const PointerEventData& data) {
    // Along the area the handle or fill moves in (their parent), else the slider's own rectangle.
    const RectTransform* area = dynamic_cast<const RectTransform*>(
        m_handleRect ? m_handleRect->Parent() : m_fillRect ? m_fillRect->Parent() : nullptr);
    if (!area) area = gameObject().UseTransform<RectTransform>();
    const Rect r = area->GetRect();
    if (r.width <= 0) return;
    const glm::vec2 local = area->WorldToLocalPoint(data.WorldPosition());
    // The rectangle's left edge need not be at 0: with r.x = -100, width 200 and local.x = 50, the
    // fraction is 150 / 200 = 0.75. Positions beyond either end are clamped by SetNormalizedValue.
    SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) SetFromPointer(data);
}

}  // namespace rt

RT_REGISTER_TYPE(rt::Slider, "rt.Slider") {
    type.Base<rt::Selectable>();
    type.Field("m_fillRect", &rt::Slider::m_fillRect);
    type.Field("m_handleRect", &rt::Slider::m_handleRect);
    type.Field("m_minValue", &rt::Slider::m_minValue);
    type.Field("m_maxValue", &rt::Slider::m_maxValue);
    type.Field("m_wholeNumbers", &rt::Slider::m_wholeNumbers);
    type.Field("m_value", &rt::Slider::m_value);
    type.Field("m_onValueChanged", &rt::Slider::m_onValueChanged);
    type.Operation("SetValue", &rt::Slider::SetValue);
}

#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/template/event_bindings.h"
#include "runtime/ui/selectable.h"
#include "runtime/ui/ui_event.h"

namespace rt {

class RectTransform;

// A value in a range, set by pressing or dragging along the control from left to right. The fill
// rectangle's right anchor and the handle's anchors follow the value.
class Slider : public Selectable {
public:
    RT_COMPONENT(Slider);

    float Value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);
    // 0..1 across the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    // Listeners from code; the template's bindings (m_onValueChanged) run first.
    UiEvent<float>& OnValueChanged() { return m_onValueChangedListeners; }

    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    uint32_t HandledPointerEvents() const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

    RectTransform* m_fillRect = nullptr;
    RectTransform* m_handleRect = nullptr;
    float m_minValue = 0;
    float m_maxValue = 1;
    bool m_wholeNumbers = false;
    float m_value = 0;
    EventBindings m_onValueChanged;
    UiEvent<float> m_onValueChangedListeners;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
};

}  // namespace rt

#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Slider;
}

namespace Kestu::UI::Helper {

// Moves a slider (range 0 … 1) towards a target over a duration of game time. A duration of 0
// or less sets the target at once.
class ProgressiveSlider : public rt::Behaviour {
public:
    RT_COMPONENT(ProgressiveSlider);

    float m_duration = 1;
    rt::Ref<rt::Slider> m_slider;

    void InitValue(float value);
    void SetValue(float curValue, float dstValue, float duration);
    void SetValue(float dstValue, float duration);
    void UpdatePoint();

    float Current() const { return m_current; }
    float Target() const { return m_target; }
    bool IsRunning() const { return m_running; }

protected:
    void Awake() override;
    void Update() override;

private:
    float m_current = 0;
    float m_target = 0;
    float m_step = 0;
    bool m_running = false;
};

}  // namespace Kestu::UI::Helper

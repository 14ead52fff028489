#pragma once
#include <cstdint>

#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/template/type_registry.h"

namespace rt {
class Text;
}

namespace Kestu::UI::Helper {

// A whole number counting towards a target over a duration of game time, shown as "{0:n0}".
// A duration of 0 or less shows the target at once.
class ProgressivePoint : public rt::Behaviour {
public:
    RT_COMPONENT(ProgressivePoint);

    float m_duration = 1;
    rt::Ref<rt::Text> m_text;

    void InitValue(int64_t value);
    void SetValue(int64_t curValue, int64_t dstValue, float duration);
    void SetValue(int64_t dstValue, float duration);
    void UpdatePoint();

    int64_t Current() const { return m_current; }
    int64_t Target() const { return m_target; }
    bool IsRunning() const { return m_running; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Begin(float duration);

    int64_t m_current = 0;
    int64_t m_target = 0;
    double m_rate = 0;
    double m_carry = 0;
    bool m_running = false;
};

}  // namespace Kestu::UI::Helper

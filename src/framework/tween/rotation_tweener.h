#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/tween/tweener.h"

namespace Kestu::Tween {

// Turns its object between two local orientations given as Euler angles in degrees.
class RotationTweener : public Tweener {
public:
    RT_COMPONENT(RotationTweener);

    glm::vec3 m_fromEulerAngle{0.0f};
    glm::vec3 m_toEulerAngle{0.0f};
    // Spherical interpolation of the orientations instead of each angle on its own (which can
    // turn more than a full circle).
    bool m_isQuaternionLerp = false;

    glm::quat Value() { return transform().LocalRotation(); }
    void SetValue(const glm::quat& rotation) { transform().SetLocalRotation(rotation); }
    void SetStartToCurrentValue() override { m_fromEulerAngle = transform().LocalEulerAngles(); }
    void SetEndToCurrentValue() override { m_toEulerAngle = transform().LocalEulerAngles(); }
    void SetCurrentValueToStart() { transform().SetLocalEulerAngles(m_fromEulerAngle); }
    void SetCurrentValueToEnd() { transform().SetLocalEulerAngles(m_toEulerAngle); }

    void RotateTo(const glm::vec3& eulerAngles, float duration);
    void RotateTo(const glm::quat& rotation, float duration);

    static RotationTweener* Begin(rt::GameObject* go, float duration, const glm::quat& rotation);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace Kestu::Tween

/*
 * Turns an object between two sets of Euler angles, either angle by angle or along the arc between
 * the two orientations. Both ends are stored in degrees, so quaternion input is converted on
 * entry, and back again on each update if m_isQuaternionLerp is set.
 */
#include "framework/tween/rotation_tweener.h"

#include <glm/gtc/quaternion.hpp>

namespace Kestu::Tween {

namespace {
// glm builds and reads Euler angles in radians, hence the conversions here and in ToEuler.
glm::quat FromEuler(const glm::vec3& degrees) { return glm::quat(glm::radians(degrees)); }
glm::vec3 ToEuler(const glm::quat& q) { return glm::degrees(glm::eulerAngles(q)); }
}  // namespace

void RotationTweener::OnUpdate(float factor, bool) {
    if (m_isQuaternionLerp) {
        // From 350 to 10 degrees about one axis, slerp takes the 20 degree way through 0, while
        // the branch below passes through 180 at factor 0.5.
        SetValue(glm::slerp(FromEuler(m_fromEulerAngle), FromEuler(m_toEulerAngle), factor));
    } else {
        transform().SetLocalEulerAngles(m_fromEulerAngle * (1.0f - factor) + m_toEulerAngle * factor);
    }
}

void RotationTweener::RotateTo(const glm::vec3& eulerAngles, float duration) {
    // Read before ResetToBeginning, which already turns the object.
    m_fromEulerAngle = transform().LocalEulerAngles();
    m_toEulerAngle = eulerAngles;
    m_duration = duration;
    ResetToBeginning();
    PlayForward();
}

void RotationTweener::RotateTo(const glm::quat& rotation, float duration) { RotateTo(ToEuler(rotation), duration); }

RotationTweener* RotationTweener::Begin(rt::GameObject* go, float duration, const glm::quat& rotation) {
    auto* comp = Tweener::Begin<RotationTweener>(go, duration, 0);
    if (!comp) return nullptr;
    comp->m_fromEulerAngle = comp->transform().LocalEulerAngles();
    comp->m_toEulerAngle = ToEuler(rotation);
    comp->FinishAtOnceIfInstant(duration);
    return comp;
}

}  // namespace Kestu::Tween

RT_REGISTER_TYPE(Kestu::Tween::RotationTweener, "Kestu.Tween.RotationTweener") {
    type.Base<Kestu::Tween::Tweener>();
    type.Field("m_fromEulerAngle", &Kestu::Tween::RotationTweener::m_fromEulerAngle);
    type.Field("m_toEulerAngle", &Kestu::Tween::RotationTweener::m_toEulerAngle);
    type.Field("m_isQuaternionLerp", &Kestu::Tween::RotationTweener::m_isQuaternionLerp);
}

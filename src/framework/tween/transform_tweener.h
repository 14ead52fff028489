#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/tween/tweener.h"
#include "runtime/core/ref.h"

namespace Kestu::Tween {

// Carries its object from one pose (an object's, or its own remembered one) to another object's
// world position, world rotation and local scale; may end up as that object's child.
class TransformTweener : public Tweener {
public:
    RT_COMPONENT(TransformTweener);

    rt::Ref<rt::GameObject> m_fromTransform;
    rt::Ref<rt::GameObject> m_toTransform;
    bool m_parentWhenFinished = false;

    // Keeps the old duration when given 0 or less, then resets and plays forward.
    void TransformTo(rt::GameObject* to, float duration, bool parentWhenFinished = false);

    static TransformTweener* Begin(rt::GameObject* go, float duration, rt::GameObject* to,
                                   bool parentWhenFinished = false);

protected:
    void Awake() override;
    void OnUpdate(float factor, bool isFinished) override;

private:
    void RememberPose();
    glm::vec3 m_startPosition{0.0f};
    glm::quat m_startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_startScale{1.0f};
};

}  // namespace Kestu::Tween

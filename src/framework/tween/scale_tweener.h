/*
 * Declares a tween of the local scale, where the base class supplies the factor and OnUpdate
 * writes the blended scale through SetValue.
 */
#pragma once
#include <glm/vec3.hpp>

#include "framework/tween/tweener.h"

namespace Kestu::Tween {

// Scales its object between two local scales.
class ScaleTweener : public Tweener {
public:
    RT_COMPONENT(ScaleTweener);

    // Both ends default to 1, so an unconfigured tween sets the object to unit scale.
    glm::vec3 m_from{1.0f};
    glm::vec3 m_to{1.0f};

    glm::vec3 Value() { return transform().LocalScale(); }
    void SetValue(const glm::vec3& scale) { transform().SetLocalScale(scale); }
    void SetStartToCurrentValue() override { m_from = Value(); }
    void SetEndToCurrentValue() override { m_to = Value(); }
    void SetCurrentValueToStart() { SetValue(m_from); }
    void SetCurrentValueToEnd() { SetValue(m_to); }

    static ScaleTweener* Begin(rt::GameObject* go, float duration, const glm::vec3& scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace Kestu::Tween

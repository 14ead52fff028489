#pragma once
#include <glm/vec3.hpp>

#include "framework/tween/tweener.h"

namespace rt {
class RectTransform;
}

namespace Kestu::Tween {

// Moves its object between two positions: a UI rectangle's anchored position (x, y, and its local
// depth), or else the local or the world position.
class PositionTweener : public Tweener {
public:
    RT_COMPONENT(PositionTweener);

    glm::vec3 m_fromPosition{0.0f};
    glm::vec3 m_toPosition{0.0f};
    bool m_worldSpace = false;

    glm::vec3 Value();
    void SetValue(const glm::vec3& position);
    void SetStartToCurrentValue() override { m_fromPosition = Value(); }
    void SetEndToCurrentValue() override { m_toPosition = Value(); }
    void SetCurrentValueToStart() { SetValue(m_fromPosition); }
    void SetCurrentValueToEnd() { SetValue(m_toPosition); }
    // Re-targets from where the object is now and plays again.
    void MoveTo(const glm::vec3& position, float duration);

    static PositionTweener* Begin(rt::GameObject* go, float duration, const glm::vec3& position,
                                  bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    // The rectangle whose anchored position moves; null in world space or off the interface.
    rt::RectTransform* UiRect();
};

}  // namespace Kestu::Tween

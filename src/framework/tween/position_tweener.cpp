#include "framework/tween/position_tweener.h"

namespace Kestu::Tween {

glm::vec3 PositionTweener::Value() {
    return m_worldSpace ? transform().Position() : transform().LocalPosition();
}

void PositionTweener::SetValue(const glm::vec3& position) {
    if (m_worldSpace) transform().SetPosition(position);
    else transform().SetLocalPosition(position);
}

void PositionTweener::OnUpdate(float factor, bool) {
    SetValue(m_fromPosition * (1.0f - factor) + m_toPosition * factor);
}

void PositionTweener::MoveTo(const glm::vec3& position, float duration) {
    m_fromPosition = Value();
    m_toPosition = position;
    m_duration = duration;
    ResetToBeginning();
    PlayForward();
}

PositionTweener* PositionTweener::Begin(rt::GameObject* go, float duration, const glm::vec3& position,
                                        bool worldSpace) {
    auto* comp = Tweener::Begin<PositionTweener>(go, duration, 0);
    if (!comp) return nullptr;
    comp->m_worldSpace = worldSpace;
    comp->m_fromPosition = comp->Value();
    comp->m_toPosition = position;
    comp->FinishAtOnceIfInstant(duration);
    return comp;
}

}  // namespace Kestu::Tween

RT_REGISTER_TYPE(Kestu::Tween::PositionTweener, "Kestu.Tween.PositionTweener") {
    type.Base<Kestu::Tween::Tweener>();
    type.Field("m_fromPosition", &Kestu::Tween::PositionTweener::m_fromPosition);
    type.Field("m_toPosition", &Kestu::Tween::PositionTweener::m_toPosition);
    type.Field("m_worldSpace", &Kestu::Tween::PositionTweener::m_worldSpace);
}

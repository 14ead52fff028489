/*
 * Moves an object along a straight line between two stored positions. Value and SetValue use the
 * same choice of coordinates, anchored, world or local, so a position read by one can be handed to
 * the other. MoveTo and Begin both start from the current position.
 */
#include "framework/tween/position_tweener.h"

#include "runtime/ui/rect_transform.h"

namespace Kestu::Tween {

rt::RectTransform* PositionTweener::UiRect() {
    return m_worldSpace ? nullptr : dynamic_cast<rt::RectTransform*>(&transform());
}

glm::vec3 PositionTweener::Value() {
    if (rt::RectTransform* r = UiRect()) {
        const glm::vec2 a = r->AnchoredPosition();
        return {a.x, a.y, r->LocalPosition().z};
    }
    return m_worldSpace ? transform().Position() : transform().LocalPosition();
}

void PositionTweener::SetValue(const glm::vec3& position) {
    if (rt::RectTransform* r = UiRect()) {
        // Depth first: a direct local move shifts the anchored position, so x and y go last.
        const glm::vec3 lp = r->LocalPosition();
        // Skipped when the depth already matches, so a flat interface move writes only the
        // anchored position.
        if (lp.z != position.z) r->SetLocalPosition({lp.x, lp.y, position.z});
        r->SetAnchoredPosition({position.x, position.y});
    } else if (m_worldSpace) {
        transform().SetPosition(position);
    } else {
        transform().SetLocalPosition(position);
    }
}

void PositionTweener::OnUpdate(float factor, bool) {
    // For x from 10 to 30, a factor of 0.25 gives 7.5 + 7.5 = 15.
    SetValue(m_fromPosition * (1.0f - factor) + m_toPosition * factor);
}

void PositionTweener::MoveTo(const glm::vec3& position, float duration) {
    // Must come before ResetToBeginning, which samples the tween and so moves the object.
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
    // Set before Value is called, because the flag decides in which space the start is read.
    comp->m_worldSpace = worldSpace;
    comp->m_fromPosition = comp->Value();
    comp->m_toPosition = position;
    // Comes last: a duration of 0 or less applies m_toPosition right here.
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

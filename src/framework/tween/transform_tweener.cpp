/*
 * Blends an object's position, rotation and scale towards another object. The start is
 * m_fromTransform if set, else the pose kept by RememberPose. Both objects are read anew on every
 * update, so the path follows them when they move.
 */
#include "framework/tween/transform_tweener.h"

#include <glm/common.hpp>

namespace Kestu::Tween {

void TransformTweener::Awake() {
    RememberPose();
    Tweener::Awake();
}

void TransformTweener::RememberPose() {
    // Position and rotation are kept in world space but the scale is local, matching what OnUpdate
    // blends.
    m_startPosition = transform().Position();
    m_startRotation = transform().Rotation();
    m_startScale = transform().LocalScale();
}

void TransformTweener::OnUpdate(float factor, bool isFinished) {
    rt::GameObject* to = m_toTransform.Get();
    // With no destination the object stays where it is, even on the finishing update.
    if (!to) return;
    glm::vec3 fromPos = m_startPosition, fromScale = m_startScale;
    glm::quat fromRot = m_startRotation;
    if (rt::GameObject* from = m_fromTransform.Get()) {
        fromPos = from->transform().Position();
        fromRot = from->transform().Rotation();
        fromScale = from->transform().LocalScale();
    }
    rt::Transform& target = to->transform();
    rt::Transform& t = transform();
    t.SetPosition(glm::mix(fromPos, target.Position(), factor));
    t.SetLocalScale(glm::mix(fromScale, target.LocalScale(), factor));
    // Slerp keeps the turning rate even for a steady factor and takes the shorter arc.
    t.SetRotation(glm::slerp(fromRot, target.Rotation(), factor));
    if (isFinished && m_parentWhenFinished) t.SetParent(&target, true);
}

void TransformTweener::TransformTo(rt::GameObject* to, float duration, bool parentWhenFinished) {
    // Has to precede ResetToBeginning, whose sample may already move the object.
    RememberPose();
    m_toTransform = to;
    m_parentWhenFinished = parentWhenFinished;
    if (duration > 0) m_duration = duration;
    ResetToBeginning();
    PlayForward();
}

TransformTweener* TransformTweener::Begin(rt::GameObject* go, float duration, rt::GameObject* to,
                                          bool parentWhenFinished) {
    auto* comp = Tweener::Begin<TransformTweener>(go, duration, 0);
    if (!comp) return nullptr;
    comp->RememberPose();
    // Without a start object the pose just remembered becomes the start.
    comp->m_fromTransform = nullptr;
    comp->m_toTransform = to;
    comp->m_parentWhenFinished = parentWhenFinished;
    // An instant tween also does its parenting here, so the destination and the flag must be set
    // by now.
    comp->FinishAtOnceIfInstant(duration);
    return comp;
}

}  // namespace Kestu::Tween

RT_REGISTER_TYPE(Kestu::Tween::TransformTweener, "Kestu.Tween.TransformTweener") {
    type.Base<Kestu::Tween::Tweener>();
    type.Field("m_fromTransform", &Kestu::Tween::TransformTweener::m_fromTransform);
    type.Field("m_toTransform", &Kestu::Tween::TransformTweener::m_toTransform);
    type.Field("m_parentWhenFinished", &Kestu::Tween::TransformTweener::m_parentWhenFinished);
}

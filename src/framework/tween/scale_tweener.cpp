/*
 * Blends the local scale per axis; Begin starts from the scale the object has now.
 */
#include "framework/tween/scale_tweener.h"

namespace Kestu::Tween {

// From 1 to 3, a factor of 0.5 gives 2.
void ScaleTweener::OnUpdate(float factor, bool) { SetValue(m_from * (1.0f - factor) + m_to * factor); }

ScaleTweener* ScaleTweener::Begin(rt::GameObject* go, float duration, const glm::vec3& scale) {
    auto* comp = Tweener::Begin<ScaleTweener>(go, duration, 0);
    if (!comp) return nullptr;
    comp->m_from = comp->Value();
    comp->m_to = scale;
    // Needs both ends set, since an instant tween applies m_to here.
    comp->FinishAtOnceIfInstant(duration);
    return comp;
}

}  // namespace Kestu::Tween

RT_REGISTER_TYPE(Kestu::Tween::ScaleTweener, "Kestu.Tween.ScaleTweener") {
    type.Base<Kestu::Tween::Tweener>();
    type.Field("m_from", &Kestu::Tween::ScaleTweener::m_from);
    type.Field("m_to", &Kestu::Tween::ScaleTweener::m_to);
}

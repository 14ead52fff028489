#include "framework/tween/alpha_tweener.h"

#include <glm/common.hpp>

namespace Kestu::Tween {

IAlphaTarget* AlphaTweener::Target() {
    if (!m_cached) {
        m_cached = true;
        for (const auto& c : gameObject().Components())
            if (dynamic_cast<IAlphaTarget*>(c.get())) {
                m_target = c.get();
                break;
            }
    }
    return dynamic_cast<IAlphaTarget*>(m_target.Get());
}

float AlphaTweener::Value() {
    IAlphaTarget* t = Target();
    return t ? t->GetAlpha() : 1.0f;
}

void AlphaTweener::SetValue(float alpha) {
    if (IAlphaTarget* t = Target()) t->SetAlpha(alpha);
}

void AlphaTweener::OnUpdate(float factor, bool) { SetValue(glm::mix(from, to, factor)); }

AlphaTweener* AlphaTweener::Begin(rt::GameObject* go, float duration, float alpha) {
    auto* comp = Tweener::Begin<AlphaTweener>(go, duration, 0);
    if (!comp) return nullptr;
    comp->from = comp->Value();
    comp->to = alpha;
    comp->FinishAtOnceIfInstant(duration);
    return comp;
}

}  // namespace Kestu::Tween

RT_REGISTER_TYPE(Kestu::Tween::AlphaTweener, "Kestu.Tween.AlphaTweener") {
    type.Base<Kestu::Tween::Tweener>();
    type.Field("from", &Kestu::Tween::AlphaTweener::from);
    type.Field("to", &Kestu::Tween::AlphaTweener::to);
}

/*
 * Fades one component of an object by turning the tween factor into an opacity. Target picks the
 * component on first use and records its kind; Value and SetValue then switch on that kind to
 * reach the matching accessor. Begin reads the present opacity as the start, so a fade continues
 * from what is on screen.
 */
#include "framework/tween/alpha_tweener.h"

#include <glm/common.hpp>

#include "runtime/ui/canvas_group.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/sprite_renderer.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::Tween {

rt::Component* AlphaTweener::Target() {
    if (!m_cached) {
        // Set before the search, so a search that finds nothing is not repeated either. A fadeable
        // component added after the first call is therefore not picked up.
        m_cached = true;
        rt::GameObject& go = gameObject();
        auto take = [this](rt::Component* c, TargetKind kind) {
            if (!c) return false;
            m_target = c;
            m_kind = kind;
            return true;
        };
        // IAlphaTarget is no component type, so it is searched for by casting each component; the
        // first match in component order is kept as the last resort.
        rt::Component* custom = nullptr;
        for (const auto& c : go.Components())
            if (dynamic_cast<IAlphaTarget*>(c.get())) {
                custom = c.get();
                break;
            }
        // The || chain stops at the first take that returns true, so the order of the operands is
        // the priority.
        take(go.GetComponent<rt::CanvasGroup>(), TargetKind::CanvasGroup) ||
            take(go.GetComponent<rt::SpriteRenderer>(), TargetKind::Sprite) ||
            take(go.GetComponent<rt::UiImage>(), TargetKind::Graphic) ||
            take(go.GetComponent<rt::Text>(), TargetKind::Graphic) ||
            take(go.GetComponent<rt::Graphic>(), TargetKind::Graphic) || take(custom, TargetKind::Custom);
    }
    return m_target.Get();
}

float AlphaTweener::Value() {
    rt::Component* t = Target();
    // Without a target the object counts as fully opaque, and SetValue does nothing.
    if (!t) return 1.0f;
    switch (m_kind) {
        case TargetKind::CanvasGroup: return static_cast<rt::CanvasGroup*>(t)->Alpha();
        case TargetKind::Sprite: return static_cast<rt::SpriteRenderer*>(t)->GetColor().a;
        case TargetKind::Graphic: return static_cast<rt::Graphic*>(t)->Alpha();
        // IAlphaTarget is unrelated to rt::Component by inheritance, so only a dynamic_cast can
        // cross from one to the other.
        case TargetKind::Custom: return dynamic_cast<IAlphaTarget*>(t)->GetAlpha();
        case TargetKind::None: break;
    }
    return 1.0f;
}

void AlphaTweener::SetValue(float alpha) {
    rt::Component* t = Target();
    if (!t) return;
    switch (m_kind) {
        case TargetKind::CanvasGroup: static_cast<rt::CanvasGroup*>(t)->SetAlpha(alpha); break;
        case TargetKind::Sprite: {
            auto* sprite = static_cast<rt::SpriteRenderer*>(t);
            // The colour is read, changed and written back whole, which keeps its red, green and
            // blue.
            rt::Color c = sprite->GetColor();
            c.a = alpha;
            sprite->SetColor(c);
            break;
        }
        case TargetKind::Graphic: static_cast<rt::Graphic*>(t)->SetAlpha(alpha); break;
        case TargetKind::Custom: dynamic_cast<IAlphaTarget*>(t)->SetAlpha(alpha); break;
        case TargetKind::None: break;
    }
}

// With from 1 and to 0, a factor of 0.25 gives an opacity of 0.75.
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

#pragma once
#include "framework/tween/alpha_target.h"
#include "framework/tween/tweener.h"

namespace Kestu::Tween {

// Fades the opacity of its object's first fadeable component, chosen once: a canvas group, else a
// sprite, else an image, else a text, else any other graphic, else an IAlphaTarget.
class AlphaTweener : public Tweener {
public:
    RT_COMPONENT(AlphaTweener);

    float from = 1;
    float to = 1;

    float Value();
    void SetValue(float alpha);
    void SetStartToCurrentValue() override { from = Value(); }
    void SetEndToCurrentValue() override { to = Value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    static AlphaTweener* Begin(rt::GameObject* go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    enum class TargetKind { None, CanvasGroup, Sprite, Graphic, Custom };
    rt::Component* Target();
    bool m_cached = false;
    TargetKind m_kind = TargetKind::None;
    rt::Ref<rt::Component> m_target;
};

}  // namespace Kestu::Tween

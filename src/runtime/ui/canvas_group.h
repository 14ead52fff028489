#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/core/behaviour.h"

namespace rt {

// Opacity, interactivity and touch blocking for a whole branch of a canvas. Groups nest:
// opacities multiply, and a branch is interactable (or blocks touches) only when every group
// above it says so, up to one that ignores its parents.
class CanvasGroup : public Behaviour {
public:
    RT_COMPONENT(CanvasGroup);

    float Alpha() const { return m_alpha; }
    void SetAlpha(float a);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on);
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on);
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on);

    // What the groups above (and on) an object allow.
    static bool AllowsInteraction(const class GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace rt

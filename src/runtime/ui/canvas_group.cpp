/*
 * Each setter stores its value and reports the change through UiChanges, as do enabling and
 * disabling, so that the canvas above collects its entries again; AllowsInteraction reads the
 * groups directly on each call.
 */
#include "runtime/ui/canvas_group.h"

#include <algorithm>

#include "runtime/core/game_object.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

void CanvasGroup::SetAlpha(float a) {
    m_alpha = std::clamp(a, 0.0f, 1.0f);
    UiChanges::Touch(transform());
}
void CanvasGroup::SetInteractable(bool on) {
    m_interactable = on;
    UiChanges::Touch(transform());
}
void CanvasGroup::SetBlocksRaycasts(bool on) {
    m_blocksRaycasts = on;
    UiChanges::Touch(transform());
}
void CanvasGroup::SetIgnoreParentGroups(bool on) {
    m_ignoreParentGroups = on;
    UiChanges::Touch(transform());
}
void CanvasGroup::OnEnable() { UiChanges::Touch(transform()); }
void CanvasGroup::OnDisable() { UiChanges::Touch(transform()); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) continue;
            // Tested before m_ignoreParentGroups, so a group that ignores its parents can still
            // refuse for its own branch.
            if (!g->m_interactable) return false;
            if (g->m_ignoreParentGroups) return true;
        }
    }
    // Reached when no enabled group refuses, so an object with no groups at all is interactable.
    return true;
}

}  // namespace rt

RT_REGISTER_TYPE(rt::CanvasGroup, "rt.CanvasGroup") {
    type.Field("m_alpha", &rt::CanvasGroup::m_alpha);
    type.Field("m_interactable", &rt::CanvasGroup::m_interactable);
    type.Field("m_blocksRaycasts", &rt::CanvasGroup::m_blocksRaycasts);
    type.Field("m_ignoreParentGroups", &rt::CanvasGroup::m_ignoreParentGroups);
    type.Operation("SetAlpha", &rt::CanvasGroup::SetAlpha);
}

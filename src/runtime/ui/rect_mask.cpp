/*
 * Ensures the object uses a rectangle transform, and marks the UI as changed whenever the mask is
 * enabled or disabled.
 */
#include "runtime/ui/rect_mask.h"

#include "runtime/core/game_object.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_changes.h"

namespace rt {

void RectMask::Awake() { gameObject().UseTransform<RectTransform>(); }
void RectMask::OnEnable() { UiChanges::Touch(transform()); }
void RectMask::OnDisable() { UiChanges::Touch(transform()); }

}  // namespace rt

RT_REGISTER_TYPE(rt::RectMask, "rt.RectMask") {}

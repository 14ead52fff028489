/*
 * Writes the identity rotation (w first, so 1, 0, 0, 0) in LateUpdate, after Update code may have
 * turned a parent.
 */
#include "framework/ui/widgets/rotate_lock.h"

#include "runtime/core/transform.h"

namespace Kestu::UI::Helper {

void RotateLock::LateUpdate() { transform().SetRotation(glm::quat(1, 0, 0, 0)); }

}  // namespace Kestu::UI::Helper

RT_REGISTER_TYPE(Kestu::UI::Helper::RotateLock, "Kestu.UI.Helper.RotateLock") {}

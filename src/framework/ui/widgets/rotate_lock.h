#pragma once
#include "runtime/core/behaviour.h"
#include "runtime/template/type_registry.h"

namespace Kestu::UI::Helper {

// Keeps its object upright whatever its parents do: after every frame's updates its world
// rotation is set back to none.
class RotateLock : public rt::Behaviour {
public:
    RT_COMPONENT(RotateLock);

protected:
    void LateUpdate() override;
};

}  // namespace Kestu::UI::Helper

#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/core/behaviour.h"

namespace rt {

// Clips everything below it to its rectangle, for drawing and for touches (scroll views).
// The clip is axis-aligned in the world, so a rotated mask clips to its bounds.
class RectMask : public Behaviour {
public:
    RT_COMPONENT(RectMask);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rt

#pragma once
#include "runtime/template/type_registry.h"
#include "runtime/core/behaviour.h"
#include "runtime/render/rect.h"

namespace rt {

// Keeps a rectangle (directly under a screen canvas) on the screen's safe area by setting its
// anchors to the safe area's share of the screen, whenever the safe area or the screen changes.
class SafeAreaFitter : public Behaviour {
public:
    RT_COMPONENT(SafeAreaFitter);

    // Sets the anchors now.
    void Apply();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Rect m_applied{-1, -1, -1, -1};
    glm::ivec2 m_screen{0, 0};
};

}  // namespace rt

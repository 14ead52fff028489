#pragma once
#include "runtime/template/type_registry.h"
#include <glm/vec2.hpp>

#include "runtime/core/behaviour.h"

namespace rt {

// Scales a screen canvas with the screen: canvas units stay reference pixels, and the factor
// blends between fitting the width (match 0) and the height (match 1), on a logarithmic scale so
// that halving one and doubling the other evens out.
class CanvasScaler : public Behaviour {
public:
    RT_COMPONENT(CanvasScaler);

    glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { m_referenceResolution = r; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_matchWidthOrHeight = m; }

    // Frame pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(glm::vec2 screenPixels) const;

protected:
    glm::vec2 m_referenceResolution{1080, 1920};
    float m_matchWidthOrHeight = 0;
};

}  // namespace rt

/*
 * Computes the canvas scale factor from the screen-to-reference ratios of width and height.
 */
#include "runtime/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace rt {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    // For a 2160x1920 screen against 1080x1920, w is 1 and h is 0, so match 0.5 gives 2^0.5, about
    // 1.41.
    const float w = std::log2(screen.x / m_referenceResolution.x);
    const float h = std::log2(screen.y / m_referenceResolution.y);
    return std::exp2(w + (h - w) * m);
}

}  // namespace rt

RT_REGISTER_TYPE(rt::CanvasScaler, "rt.CanvasScaler") {
    type.Field("m_referenceResolution", &rt::CanvasScaler::m_referenceResolution);
    type.Field("m_matchWidthOrHeight", &rt::CanvasScaler::m_matchWidthOrHeight);
}

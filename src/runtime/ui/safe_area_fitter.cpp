/*
 * Expresses the safe area as anchor fractions of the screen: on a screen 2400 high, a safe area
 * from 120 to 2280 gives vertical anchors 0.05 and 0.95. Enabling applies it, and Update repeats
 * that only when the values differ from those last applied.
 */
#include "runtime/ui/safe_area_fitter.h"

#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/ui/rect_transform.h"

namespace rt {

void SafeAreaFitter::Awake() { gameObject().UseTransform<RectTransform>(); }
void SafeAreaFitter::OnEnable() { Apply(); }

void SafeAreaFitter::Update() {
    if (!(Screen::SafeArea() == m_applied) || Screen::Size() != m_screen) Apply();
}

void SafeAreaFitter::Apply() {
    const Rect safe = Screen::SafeArea();
    const glm::vec2 screen(Screen::Size());
    auto* rt = gameObject().UseTransform<RectTransform>();
    rt->SetAnchors(safe.Min() / screen, safe.Max() / screen);
    // Any size or offset left here would be added to the anchored span.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    m_applied = safe;
    m_screen = Screen::Size();
    DebugLog::Info("Safe Area: " + std::to_string(safe.x) + ", " + std::to_string(safe.y) + ", " +
                   std::to_string(safe.width) + ", " + std::to_string(safe.height));
}

}  // namespace rt

RT_REGISTER_TYPE(rt::SafeAreaFitter, "rt.SafeAreaFitter") {}

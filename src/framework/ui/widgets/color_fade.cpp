/*
 * Ends the caller's previous fade, then tweens from whatever colour the graphic has at that
 * moment, so two fades do not write to it together.
 */
#include "framework/ui/widgets/color_fade.h"

#include "runtime/tween/tweens.h"
#include "runtime/ui/graphic.h"

namespace Kestu::UI::Helper {

rt::Tween FadeColor(rt::Graphic* graphic, const rt::Color& to, float seconds, rt::Tween running) {
    running.Kill();
    // Even without a graphic the old fade has been killed; the caller gets an empty tween.
    if (!graphic) return {};
    return rt::Tweens::To<rt::Color>(
               graphic, [graphic] { return graphic->GetColor(); }, [graphic](const rt::Color& c) { graphic->SetColor(c); },
               to, seconds)
        .SetEase(rt::Ease::OutQuad)
        .SetRealTime();
}

}  // namespace Kestu::UI::Helper

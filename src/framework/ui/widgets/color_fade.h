#pragma once
#include "runtime/render/color.h"
#include "runtime/tween/tween.h"

namespace rt {
class Graphic;
}

namespace Kestu::UI::Helper {

// Fades a graphic's colour to `to` over `seconds` of real time, replacing `running` (the fade
// the caller started before). Answers the new fade.
rt::Tween FadeColor(rt::Graphic* graphic, const rt::Color& to, float seconds, rt::Tween running);

}  // namespace Kestu::UI::Helper

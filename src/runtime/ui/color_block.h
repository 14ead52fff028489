#pragma once
#include "runtime/render/color.h"

namespace rt {

// The tints a control's target graphic takes in each state, and how fast it fades between them.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromHex(0xF5F5F5);
    Color pressedColor = Color::FromHex(0xC8C8C8);
    Color disabledColor = Color::FromHex(0xC8C8C8, 0.5f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

}  // namespace rt

#pragma once
#include "runtime/render/color.h"

namespace rt {

enum class FontWeight { Regular, Bold };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// How a text is laid out in its box. Sizes are local units (reference pixels on a canvas).
struct TextStyle {
    float size = 40;
    FontWeight weight = FontWeight::Regular;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  // multiple of the font's own line height
};

}  // namespace rt

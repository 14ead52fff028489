#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "runtime/render/rect.h"

namespace rt {

// Facts about the display the frame goes to, set by the platform (the window, a headless run or
// a test): size in frame pixels, dots per inch, and the safe area that notches and rounded
// corners leave free.
class Screen {
public:
    static glm::ivec2 Size() { return s_size; }
    static int Width() { return s_size.x; }
    static int Height() { return s_size.y; }
    static float Dpi() { return s_dpi; }
    // Frame pixels, origin at the bottom-left corner (y up); the whole screen unless set.
    static Rect SafeArea();

    static void SetSize(glm::ivec2 pixels);
    static void SetDpi(float dpi) { s_dpi = dpi > 0 ? dpi : 96.0f; }
    static void SetSafeArea(std::optional<Rect> pixels) { s_safeArea = pixels; }
    static std::optional<Rect> SafeAreaOverride() { return s_safeArea; }
    static void Reset();

    // Whole pixels a length in centimetres takes on this screen.
    static int CentimetresToPixels(float cm);

private:
    static inline glm::ivec2 s_size{1080, 1920};
    static inline float s_dpi = 96.0f;
    static inline std::optional<Rect> s_safeArea;
};

}  // namespace rt

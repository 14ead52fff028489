#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>

#include "runtime/render/color.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/rect_int.h"
#include "runtime/render/rgb_image.h"

namespace rt {

// Draws frames. Two implementations give the same picture within rounding: the software one
// (tests, --screenshot, no display) and the SDL one (the window). A frame is BeginFrame, any
// number of Submit calls in draw order, then EndFrame; capture between the last Submit and
// EndFrame, which presents.
//
// Blending is premultiplied alpha: dst = src + dst × (1 − src.a), for textures, vertex colours
// and the frame alike.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Frame size in pixels (a high-DPI window has more pixels than points).
    virtual glm::ivec2 OutputSize() const = 0;
    virtual void BeginFrame(const Color& clear) = 0;
    virtual void Submit(const DrawList& list) = 0;
    // The frame so far as 24-bit RGB; the rectangle is clipped to the frame. Empty on failure.
    virtual std::optional<RgbImage> Capture(const RectInt& area) = 0;
    virtual void EndFrame() = 0;

    // Redraw only these rectangles in the next frame (disjoint, frame pixels); the rest of the
    // picture is the frame presented last. Ignored by renderers that keep no picture between
    // frames (FrameStamp() 0). A new frame size draws everything whatever was set.
    virtual void SetDamage(std::span<const RectInt> /*rects*/) {}
    // Names the picture the renderer holds now: a new value with every presented frame, unique
    // between renderers, 0 when the picture is not kept. Damage is only valid against the
    // stamp read after one's own last frame.
    virtual uint64_t FrameStamp() const { return 0; }
};

}  // namespace rt

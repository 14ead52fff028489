#include "runtime/ui/sprite_sizing.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "runtime/render/draw_list.h"
#include "runtime/render/rect.h"

namespace rt {

namespace {
// Moves the rectangle's edges onto whole frame pixels; returns its size in pixels.
glm::vec2 Snap(const DrawList& list, Rect& r) {
    const glm::vec2 scale = list.PixelScale();
    if (!list.AxisAligned()) return {r.width * scale.x, r.height * scale.y};
    const glm::vec2 p0 = list.ToPixels({r.x, r.y}), p1 = list.ToPixels({r.XMax(), r.YMax()});
    // The size is rounded first and the rectangle centred on whole pixels at that size, so one
    // size is one raster wherever it stands (rounding each edge gave sizes a pixel apart).
    const glm::vec2 size = glm::round(glm::abs(p1 - p0));
    if (size.x == 0 || size.y == 0) return {r.width * scale.x, r.height * scale.y};
    const glm::vec2 mid = glm::round((p0 + p1 - size) * 0.5f) + size * 0.5f;
    const glm::vec2 half = glm::sign(p1 - p0) * size * 0.5f;  // keeps each edge's direction
    const glm::vec2 q0 = mid - half, q1 = mid + half;
    // Pixels per local unit, signed (frame y runs down, a flipped sprite runs x backwards).
    const glm::vec2 o = list.ToPixels({0, 0});
    const float dx = list.ToPixels({1, 0}).x - o.x, dy = list.ToPixels({0, 1}).y - o.y;
    const float x0 = r.x + (q0.x - p0.x) / dx, x1 = r.XMax() + (q1.x - p1.x) / dx;
    const float y0 = r.y + (q0.y - p0.y) / dy, y1 = r.YMax() + (q1.y - p1.y) / dy;
    r = {x0, y0, x1 - x0, y1 - y0};
    return glm::abs(q1 - q0);
}

int Pixels(float v) { return std::max(1, int(std::lround(v))); }
}  // namespace

Sprite SpriteSizing::ForRect(const Sprite& sprite, const DrawList& list, Rect& local) {
    if (!sprite.source || !sprite.Valid() || local.width <= 0 || local.height <= 0) return sprite;
    const glm::vec2 px = Snap(list, local);
    const glm::vec2 doc = sprite.PixelSize();
    const float kx = px.x / doc.x, ky = px.y / doc.y;
    // The rasteriser keeps the art's aspect; within a pixel of it, the exact size is one raster.
    if (std::abs(kx - ky) * std::max(doc.x, doc.y) < 1.0f) return sprite.AtPixels({Pixels(px.x), Pixels(px.y)});
    const float k = std::max(kx, ky);
    return sprite.AtPixels({Pixels(doc.x * k), Pixels(doc.y * k)});
}

Sprite SpriteSizing::ForBorders(const Sprite& sprite, const DrawList& list, Rect& local, float& borderScale) {
    if (!sprite.source || !sprite.Valid() || borderScale <= 0) return sprite;
    Snap(list, local);
    const glm::vec2 doc = sprite.PixelSize();
    // Texture pixels a drawn pixel of border covers; the same along both axes unless stretched.
    const glm::vec2 k = list.PixelScale() * borderScale;
    const glm::ivec2 size{Pixels(doc.x * k.x), Pixels(doc.y * k.y)};
    Sprite sized = sprite.AtPixels(size);
    if (sized.texture != sprite.texture) borderScale *= doc.x / float(size.x);
    return sized;
}

}  // namespace rt

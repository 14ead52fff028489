#pragma once
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "runtime/render/rect_int.h"
#include "runtime/render/sprite_source.h"
#include "runtime/render/texture.h"

namespace rt {

// A rectangle of a texture, with 9-slice borders for sliced images. Cheap to copy.
struct Sprite {
    std::shared_ptr<Texture> texture;
    RectInt rect;                       // in texture pixels, y down
    glm::vec4 border{0, 0, 0, 0};       // left, bottom, right, top, in texture pixels
    glm::vec2 pivot{0.5f, 0.5f};        // 0..1 of the rectangle, y up
    float pixelsPerUnit = 100;
    // Vector art behind the texture (the texture is its document-size raster); null for bitmaps.
    std::shared_ptr<SpriteSource> source;

    bool Valid() const { return texture && !rect.Empty(); }
    bool Sliced() const { return border != glm::vec4(0); }
    // Size in pixels, what "set native size" makes of an image.
    glm::vec2 PixelSize() const { return {rect.width, rect.height}; }

    // This sprite rasterised at `pixels` (the whole rectangle), borders scaled with it. Itself
    // when it has no source, is already that size, or the source cannot make one.
    Sprite AtPixels(glm::ivec2 pixels) const;

    // The whole texture.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, glm::vec4 border = glm::vec4(0));
    // A plain-colour sprite: the centre of the white texture, so filtering never reaches an edge.
    static Sprite White();
};

}  // namespace rt

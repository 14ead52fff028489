/*
 * Builds sprites over whole textures or a plain white patch, and trades a source-backed sprite for
 * one rasterised at a wanted pixel size, falling back to a plain copy.
 */
#include "runtime/render/sprite.h"

namespace rt {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, glm::vec4 border) {
    Sprite s;
    if (texture) s.rect = {0, 0, texture->Width(), texture->Height()};
    s.texture = std::move(texture);
    s.border = border;
    return s;
}

Sprite Sprite::AtPixels(glm::ivec2 pixels) const {
    if (!source || !Valid() || pixels.x <= 0 || pixels.y <= 0 || pixels == glm::ivec2(rect.width, rect.height))
        return *this;
    std::shared_ptr<Texture> sized = source->TextureAt(pixels);
    if (!sized || sized->Width() != pixels.x || sized->Height() != pixels.y) return *this;
    Sprite s = *this;
    const float kx = float(pixels.x) / float(rect.width), ky = float(pixels.y) / float(rect.height);
    s.texture = std::move(sized);
    s.rect = {0, 0, pixels.x, pixels.y};
    // Going from 100x50 to 200x100 gives kx = ky = 2: a border of 10 becomes 20 and pixelsPerUnit
    // 100 becomes 200, so the sprite still measures 1x0.5 units.
    s.border = {border.x * kx, border.y * ky, border.z * kx, border.w * ky};
    s.pixelsPerUnit = pixelsPerUnit * kx;
    return s;
}

Sprite Sprite::White() {
    Sprite s;
    s.texture = Texture::White();
    s.rect = {1, 1, 2, 2};
    return s;
}

}  // namespace rt

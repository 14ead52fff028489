#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "runtime/render/texture.h"

namespace rt {

// Art a sprite can be rasterised from at any pixel size (SVG), so it is drawn sharp at the size
// it is drawn at instead of a scaled copy of one raster.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    // A texture of exactly `pixels`; null when none can be made (the sprite's own texture is
    // drawn scaled instead).
    virtual std::shared_ptr<Texture> TextureAt(glm::ivec2 pixels) = 0;
};

}  // namespace rt

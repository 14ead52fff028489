#pragma once
#include <cstdint>
#include <memory>

#include "runtime/render/rect_int.h"
#include "runtime/render/texture.h"

namespace rt {

// A run of triangles sharing a texture and a clip rectangle. A null texture draws plain colour.
struct DrawCommand {
    std::shared_ptr<const Texture> texture;
    RectInt clip;  // frame pixels; triangles never touch a pixel outside it
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

}  // namespace rt

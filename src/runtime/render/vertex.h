#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace rt {

// One vertex of a draw list, in frame pixels (y down). uv is normalised over the whole texture;
// colour is premultiplied RGBA8 with R in the lowest byte (see PackPremultiplied). The layout
// matches what the SDL renderer hands to the GPU without conversion.
struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    uint32_t color = 0xFFFFFFFFu;
};

}  // namespace rt

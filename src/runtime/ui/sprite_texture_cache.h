#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "runtime/render/texture.h"

namespace rt {

// Rasters of vector sprites by pixel size, shared by everything that draws a sprite at that size.
// Sizes not drawn for a while are dropped, and when the rasters outgrow the budget the least
// recently drawn go first; what the current frame draws (or anything else still holds, such as a
// canvas handing on what it drew) is never dropped, so a budget smaller than one screen costs
// memory, not a raster every frame. Of the sizes of one source that are no longer drawn, only the
// latest two stay (an animated scale makes a size a frame).
class SpriteTextureCache {
public:
    struct Stats {
        size_t bytes = 0;
        size_t entries = 0;
        uint64_t hits = 0, misses = 0, evictions = 0;
    };

    // The raster of `source` at `pixels`, made by `make` when it is not cached.
    static std::shared_ptr<Texture> Get(uint64_t source, glm::ivec2 pixels,
                                        const std::function<std::shared_ptr<Texture>()>& make);
    // Forgets every size of a source that is gone.
    static void Drop(uint64_t source);
    // Once a frame, before drawing: drops sizes idle for too long and trims to the budget.
    static void BeginFrame();

    static void SetBudget(size_t bytes);
    static size_t Budget();
    // Frames a size may go undrawn before it is dropped: two seconds of animation. A still
    // screen steps no frames, so it keeps what it had.
    static constexpr uint32_t kIdleFrames = 120;
    static void SetIdleFrames(uint32_t frames);

    static Stats GetStats();
    static void Clear();
};

}  // namespace rt

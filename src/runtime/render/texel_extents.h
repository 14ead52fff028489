#pragma once
#include <cstdint>
#include <vector>

#include "runtime/render/image.h"

namespace rt {

// For each row of an image, the first and last texel that is not fully transparent (all four
// channels zero). Tile art has wide transparent corners; the rasteriser leaves out the pixels
// that could only sample them, which changes nothing since drawing zero leaves the frame as is.
// (Storing opaque runs without blending was tried too: it saved too little over the blend's
// own early-out for opaque pixels to pay for splitting rows.)
class TexelExtents {
public:
    explicit TexelExtents(const Image& image);

    // First() > Last() for a row with nothing to draw.
    int First(int y) const { return m_rows[size_t(y)].first; }
    int Last(int y) const { return m_rows[size_t(y)].last; }

private:
    struct Row {
        int32_t first, last;
    };
    std::vector<Row> m_rows;
};

}  // namespace rt

/*
 * Trims each row from both ends to its outermost non-zero texels; an all-zero row of width 4 is
 * stored as {4, 3}.
 */
#include "runtime/render/texel_extents.h"

namespace rt {

TexelExtents::TexelExtents(const Image& image) : m_rows(size_t(image.Height())) {
    const int w = image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* row = image.Row(y);
        int first = 0, last = w - 1;
        while (first < w && row[first] == 0) ++first;
        while (last >= first && row[last] == 0) --last;
        m_rows[size_t(y)] = {first, last};
    }
}

}  // namespace rt

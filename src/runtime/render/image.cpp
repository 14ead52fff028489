/*
 * Allocates, copies and converts pixel buffers, premultiplying straight-alpha input on the way in.
 */
#include "runtime/render/image.h"

namespace rt {

Image::Image(int width, int height, uint32_t fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill) {}

Image Image::Clone() const {
    Image copy;
    copy.m_width = m_width;
    copy.m_height = m_height;
    copy.m_pixels = m_pixels;
    return copy;
}

Image Image::FromStraightRgba(int width, int height, const uint8_t* rgba, int pitchBytes) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = rgba + static_cast<size_t>(y) * pitchBytes;
        uint32_t* d = image.Row(y);
        for (int x = 0; x < width; ++x, s += 4) {
            uint32_t a = s[3];
            // Divides by 255 with rounding, using shifts only: c 200 and a 128 give t 25728, then
            // (25728 + 100) >> 8 = 100. Full alpha leaves c unchanged.
            auto pm = [a](uint32_t c) { uint32_t t = c * a + 128; return (t + (t >> 8)) >> 8; };
            d[x] = pm(s[0]) | (pm(s[1]) << 8) | (pm(s[2]) << 16) | (a << 24);
        }
    }
    return image;
}

}  // namespace rt

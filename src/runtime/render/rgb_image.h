#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// A captured rectangle of the frame: 24-bit RGB, rows top to bottom, no padding.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

}  // namespace rt

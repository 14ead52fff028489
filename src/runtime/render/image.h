#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

// A picture in memory: premultiplied RGBA8, rows top to bottom, one uint32_t per pixel with R in
// the lowest byte. Images can be big, so copies are explicit.
class Image {
public:
    Image() = default;
    Image(int width, int height, uint32_t fill = 0);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image Clone() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    const uint32_t* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, uint32_t premultiplied) { Row(y)[x] = premultiplied; }
    uint32_t* Data() { return m_pixels.data(); }
    const uint32_t* Data() const { return m_pixels.data(); }

    // Converts straight-alpha RGBA bytes (R, G, B, A in memory) into an image.
    static Image FromStraightRgba(int width, int height, const uint8_t* rgba, int pitchBytes);

private:
    int m_width = 0, m_height = 0;
    std::vector<uint32_t> m_pixels;
};

// Pixels to draw into, in an Image or in memory owned by someone else (a window's surface, whose
// rows may be padded): the same pixel layout as Image, rows `stride` pixels apart.
struct ImageView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;

    ImageView() = default;
    ImageView(uint32_t* p, int w, int h, size_t rowPixels) : pixels(p), width(w), height(h), stride(rowPixels) {}
    ImageView(Image& image)  // NOLINT: implicit on purpose, any image is a place to draw
        : pixels(image.Data()), width(image.Width()), height(image.Height()), stride(size_t(image.Width())) {}

    int Width() const { return width; }
    int Height() const { return height; }
    uint32_t* Row(int y) const { return pixels + size_t(y) * stride; }
    bool operator==(const ImageView&) const = default;
};

}  // namespace rt

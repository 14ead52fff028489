#pragma once
#include <algorithm>
#include <cstdint>

namespace rt {

// A colour with straight (not premultiplied) alpha, components 0..1. Everything past the API —
// textures, vertex colours in a draw list, the frame — is premultiplied RGBA8.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB, opaque.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

// Packs a colour premultiplied by its alpha and an extra opacity; R in the lowest byte, so the
// bytes in memory read R, G, B, A on a little-endian machine.
inline uint32_t PackPremultiplied(const Color& c, float opacity = 1) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    float a = std::clamp(c.a * opacity, 0.0f, 1.0f);
    return q(c.r * a) | (q(c.g * a) << 8) | (q(c.b * a) << 16) | (q(a) << 24);
}

}  // namespace rt

#pragma once
#include <cstdint>

// Row operations on premultiplied RGBA8 pixels for the software renderer. Kept free of virtual
// calls and branches per channel so the compiler (and SSE2 where present) works on whole rows.
namespace rt::pixel_ops {

// round(a * b / 255) for a, b in 0..255, exact.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Component-wise product of two premultiplied colours (texture × vertex colour).
inline uint32_t Modulate(uint32_t p, uint32_t c) {
    return Mul255(p & 0xFF, c & 0xFF) | (Mul255((p >> 8) & 0xFF, (c >> 8) & 0xFF) << 8) |
           (Mul255((p >> 16) & 0xFF, (c >> 16) & 0xFF) << 16) | (Mul255(p >> 24, c >> 24) << 24);
}

// dst = src + dst × (1 − src.a)
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t inv = 255 - (src >> 24);
    auto ch = [&](int shift) {
        uint32_t v = ((src >> shift) & 0xFF) + Mul255((dst >> shift) & 0xFF, inv);
        return (v > 255 ? 255u : v) << shift;
    };
    return ch(0) | ch(8) | ch(16) | ch(24);
}

// dst[i] = src[i] over dst[i]
void OverRow(uint32_t* dst, const uint32_t* src, int count);
// dst[i] = (src[i] × tint) over dst[i]
void OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint);
// dst[i] = color over dst[i]
void OverSolid(uint32_t* dst, int count, uint32_t color);

}  // namespace rt::pixel_ops

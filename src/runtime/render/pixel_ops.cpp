/*
 * Blends rows of premultiplied pixels over a destination, with the vector or the scalar set of
 * functions picked at compile time. In the vector set a tinted row goes to the AVX2 kernel if the
 * CPU has it, otherwise through a four-pixel kernel chosen once per row from the tint. An untinted
 * row takes the same path with a white tint. A solid colour has its own loop, since its source
 * terms are the same for each pixel.
 */
#include "runtime/render/pixel_ops.h"

#include <algorithm>

#include "runtime/render/pixel_avx2.h"
#include "runtime/render/pixel_simd.h"

namespace rt::pixel_ops {

#if defined(__SSE2__)
namespace {
using pixel_simd::AlphaOf;
using pixel_simd::Mul255x8;

// Runs a four-pixel kernel over a row; the last one to three pixels go through it too, padded
// with transparent source pixels, so every pixel of a row gets the same arithmetic.
template <class Kernel>
[[gnu::always_inline]] inline void Rows4(uint32_t* dst, const uint32_t* src, int count, Kernel kernel) {
    int i = 0;
    for (; i + 4 <= count; i += 4) kernel(dst + i, src + i);
    if (i == count) return;
    // The kernel reads and writes four whole pixels, so the tail is blended in local copies to
    // stay inside the row: with count 7, i stops at 4, n is 3 and the fourth result is dropped.
    alignas(16) uint32_t s[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
    const int n = count - i;
    std::copy(src + i, src + count, s);
    std::copy(dst + i, dst + count, d);
    kernel(d, s);
    std::copy(d, d + n, dst + i);
}

}  // namespace

void OverRow(uint32_t* dst, const uint32_t* src, int count) { OverRowTinted(dst, src, count, 0xFFFFFFFFu); }

void OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
    if (count > 0 && pixel_avx2::Available()) {
        int done = pixel_avx2::OverRowTinted(dst, src, count, tint);
        dst += done;
        src += done;
        count -= done;
        if (count == 0) return;
    }
    pixel_simd::WithTintKind(tint, [&]<pixel_simd::TintKind kKind>() {
        const pixel_simd::TintOver<kKind> over(tint);
        Rows4(dst, src, count,
              [&](uint32_t* d, const uint32_t* s) { over(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s))); });
    });
}

void OverSolid(uint32_t* dst, int count, uint32_t color) {
    if ((color >> 24) == 255) {
        std::fill(dst, dst + count, color);
        return;
    }
    if (color == 0) return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    // Worked out once for the row: alpha 128 gives 127, so a channel of 64 over 200 becomes 64 +
    // 100 = 164.
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), AlphaOf(c16));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        __m128i v = _mm_loadu_si128(d);
        __m128i lo = _mm_add_epi16(c16, Mul255x8(_mm_unpacklo_epi8(v, zero), inv));
        __m128i hi = _mm_add_epi16(c16, Mul255x8(_mm_unpackhi_epi8(v, zero), inv));
        _mm_storeu_si128(d, _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) dst[i] = Over(color, dst[i]);
}
#else
void OverRow(uint32_t* dst, const uint32_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t a = src[i] >> 24;
        if (a == 255) dst[i] = src[i];
        else if (a != 0 || src[i] != 0) dst[i] = Over(src[i], dst[i]);
    }
}
// Modulate scales alpha as well, so an opaque pixel under a tint of alpha 128 still lets 127/255
// of dst through.
void OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
    for (int i = 0; i < count; ++i)
        if (src[i]) dst[i] = Over(Modulate(src[i], tint), dst[i]);
}
void OverSolid(uint32_t* dst, int count, uint32_t color) {
    if ((color >> 24) == 255) {
        std::fill(dst, dst + count, color);
        return;
    }
    for (int i = 0; i < count; ++i) dst[i] = Over(color, dst[i]);
}
#endif

}  // namespace rt::pixel_ops

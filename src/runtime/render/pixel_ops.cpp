#include "runtime/render/pixel_ops.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::pixel_ops {

#if defined(__SSE2__)
namespace {
inline __m128i Mul255x8(__m128i a, __m128i b) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
inline __m128i AlphaOf(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// Four pixels of src over four of dst.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
    dLo = _mm_add_epi16(sLo, Mul255x8(dLo, _mm_sub_epi16(k255, AlphaOf(sLo))));
    dHi = _mm_add_epi16(sHi, Mul255x8(dHi, _mm_sub_epi16(k255, AlphaOf(sHi))));
    return _mm_packus_epi16(dLo, dHi);
}
// 0 when all four are transparent, 1 when all are opaque, 2 otherwise.
inline int AlphaClass(__m128i s) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i a = _mm_and_si128(s, mask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return 0;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, mask)) == 0xFFFF) return 1;
    return 2;
}
}  // namespace

// Runs a four-pixel kernel over a row; the last one to three pixels go through it too, padded
// with transparent source pixels, so every pixel of a row gets the same arithmetic.
template <class Kernel>
inline void Rows4(uint32_t* dst, const uint32_t* src, int count, Kernel kernel) {
    int i = 0;
    for (; i + 4 <= count; i += 4) kernel(dst + i, src + i);
    if (i == count) return;
    alignas(16) uint32_t s[4] = {0, 0, 0, 0}, d[4] = {0, 0, 0, 0};
    const int n = count - i;
    std::copy(src + i, src + count, s);
    std::copy(dst + i, dst + count, d);
    kernel(d, s);
    std::copy(d, d + n, dst + i);
}

void OverRow(uint32_t* dst, const uint32_t* src, int count) {
    Rows4(dst, src, count, [](uint32_t* dp, const uint32_t* sp) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
        int cls = AlphaClass(s);
        if (cls == 0) return;
        __m128i* d = reinterpret_cast<__m128i*>(dp);
        _mm_storeu_si128(d, cls == 1 ? s : Over4(s, _mm_loadu_si128(d)));
    });
}

void OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
    if (tint == 0xFFFFFFFFu) return OverRow(dst, src, count);
    const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
    const __m128i tint16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
    const bool opaqueTint = (tint >> 24) == 255;
    Rows4(dst, src, count, [&](uint32_t* dp, const uint32_t* sp) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
        int cls = AlphaClass(s);
        if (cls == 0) return;
        // Tint in 16-bit lanes and blend without packing in between.
        __m128i sLo = Mul255x8(_mm_unpacklo_epi8(s, zero), tint16);
        __m128i sHi = Mul255x8(_mm_unpackhi_epi8(s, zero), tint16);
        __m128i* d = reinterpret_cast<__m128i*>(dp);
        if (cls == 1 && opaqueTint) {
            _mm_storeu_si128(d, _mm_packus_epi16(sLo, sHi));
            return;
        }
        __m128i v = _mm_loadu_si128(d);
        __m128i dLo = _mm_add_epi16(sLo, Mul255x8(_mm_unpacklo_epi8(v, zero), _mm_sub_epi16(k255, AlphaOf(sLo))));
        __m128i dHi = _mm_add_epi16(sHi, Mul255x8(_mm_unpackhi_epi8(v, zero), _mm_sub_epi16(k255, AlphaOf(sHi))));
        _mm_storeu_si128(d, _mm_packus_epi16(dLo, dHi));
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

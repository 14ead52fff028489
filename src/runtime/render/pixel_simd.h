#pragma once
// SSE2 pieces shared by the row blends and the texture kernels: four premultiplied pixels,
// unpacked two to a register in 16-bit lanes. Only for files that check __SSE2__ themselves.
#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

namespace rt::pixel_simd {

// round(a × b / 255) per lane for a, b in 0..255; (t × 257) >> 16 equals the scalar
// (t + (t >> 8)) >> 8 for every such t.
inline __m128i Mul255x8(__m128i a, __m128i b) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}
inline __m128i AlphaOf(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// 0 when all four are transparent, 1 when all are opaque, 2 otherwise.
inline int AlphaClass(__m128i s) {
    const __m128i mask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i a = _mm_and_si128(s, mask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return 0;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, mask)) == 0xFFFF) return 1;
    return 2;
}

enum class TintKind { White, Opaque, Translucent };
inline TintKind KindOf(uint32_t tint) {
    return tint == 0xFFFFFFFFu ? TintKind::White : (tint >> 24) == 255 ? TintKind::Opaque : TintKind::Translucent;
}

// Four source pixels (s packed; sLo, sHi the same in 16-bit lanes) times a tint, over dst[0..3].
// The kind is a template argument so each inner loop carries only its own branches.
template <TintKind kKind>
struct TintOver {
    explicit TintOver(uint32_t tint)
        : tint16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), _mm_setzero_si128())) {}

    void operator()(uint32_t* dst, __m128i s, __m128i sLo, __m128i sHi) const {
        int cls = AlphaClass(s);
        if (cls == 0) return;
        Blend(dst, cls, s, sLo, sHi);
    }
    // Unpacks only past the early-out for clear pixels.
    void operator()(uint32_t* dst, __m128i s) const {
        int cls = AlphaClass(s);
        if (cls == 0) return;
        const __m128i zero = _mm_setzero_si128();
        Blend(dst, cls, s, _mm_unpacklo_epi8(s, zero), _mm_unpackhi_epi8(s, zero));
    }

    void Blend(uint32_t* dst, int cls, __m128i s, __m128i sLo, __m128i sHi) const {
        __m128i* d = reinterpret_cast<__m128i*>(dst);
        if (kKind == TintKind::White && cls == 1) {
            _mm_storeu_si128(d, s);
            return;
        }
        if (kKind != TintKind::White) {
            sLo = Mul255x8(sLo, tint16);
            sHi = Mul255x8(sHi, tint16);
        }
        if (kKind == TintKind::Opaque && cls == 1) {
            _mm_storeu_si128(d, _mm_packus_epi16(sLo, sHi));
            return;
        }
        const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255);
        __m128i v = _mm_loadu_si128(d);
        __m128i dLo = _mm_add_epi16(sLo, Mul255x8(_mm_unpacklo_epi8(v, zero), _mm_sub_epi16(k255, AlphaOf(sLo))));
        __m128i dHi = _mm_add_epi16(sHi, Mul255x8(_mm_unpackhi_epi8(v, zero), _mm_sub_epi16(k255, AlphaOf(sHi))));
        _mm_storeu_si128(d, _mm_packus_epi16(dLo, dHi));
    }

    __m128i tint16;
};

// Calls f.template operator()<kind>() for the tint's kind.
template <class F>
inline void WithTintKind(uint32_t tint, F&& f) {
    switch (KindOf(tint)) {
        case TintKind::White: f.template operator()<TintKind::White>(); break;
        case TintKind::Opaque: f.template operator()<TintKind::Opaque>(); break;
        case TintKind::Translucent: f.template operator()<TintKind::Translucent>(); break;
    }
}

}  // namespace rt::pixel_simd
#endif

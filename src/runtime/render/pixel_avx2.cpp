#include "runtime/render/pixel_avx2.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define COMBYX_AVX2 1
#endif

namespace rt::pixel_avx2 {

#if defined(COMBYX_AVX2)
namespace {
enum class Kind { White, Opaque, Translucent };

[[gnu::target("avx2")]] inline __m256i Mul255(__m256i a, __m256i b) {
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}
[[gnu::target("avx2")]] inline __m256i AlphaOf(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, 0xFF), 0xFF);
}

struct Consts {
    __m256i zero, k255, alpha, tint16;
};
[[gnu::target("avx2")]] inline Consts MakeConsts(uint32_t tint) {
    const __m256i zero = _mm256_setzero_si256();
    return {zero, _mm256_set1_epi16(255), _mm256_set1_epi32(static_cast<int>(0xFF000000u)),
            _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), zero)};
}

// Eight source pixels s (and the same unpacked in-lane: sLo pixels 0, 1, 4, 5; sHi 2, 3, 6, 7)
// times the tint, over dst. Clear pixels among others blend to what was there and opaque ones
// to themselves, so testing eight at once gives what testing four does.
template <Kind kKind>
[[gnu::target("avx2")]] inline void Blend8(uint32_t* dst, __m256i s, __m256i sLo, __m256i sHi, const Consts& k) {
    __m256i a = _mm256_and_si256(s, k.alpha);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, k.zero)) == -1) return;
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, k.alpha)) == -1;
    __m256i* d = reinterpret_cast<__m256i*>(dst);
    if (kKind == Kind::White && opaque) {
        _mm256_storeu_si256(d, s);
        return;
    }
    if (kKind != Kind::White) {
        sLo = Mul255(sLo, k.tint16);
        sHi = Mul255(sHi, k.tint16);
    }
    if (kKind == Kind::Opaque && opaque) {
        _mm256_storeu_si256(d, _mm256_packus_epi16(sLo, sHi));
        return;
    }
    __m256i v = _mm256_loadu_si256(d);
    __m256i dLo = _mm256_add_epi16(sLo, Mul255(_mm256_unpacklo_epi8(v, k.zero), _mm256_sub_epi16(k.k255, AlphaOf(sLo))));
    __m256i dHi = _mm256_add_epi16(sHi, Mul255(_mm256_unpackhi_epi8(v, k.zero), _mm256_sub_epi16(k.k255, AlphaOf(sHi))));
    _mm256_storeu_si256(d, _mm256_packus_epi16(dLo, dHi));
}

template <Kind kKind>
[[gnu::target("avx2")]] int OverRowTintedAs(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
    const Consts k = MakeConsts(tint);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        Blend8<kKind>(dst + i, s, _mm256_unpacklo_epi8(s, k.zero), _mm256_unpackhi_epi8(s, k.zero), k);
    }
    if (i == count) return count;
    // The last one to seven pixels through the same kernel, with masked loads and stores: short
    // spans (the edges of tiles) are most of the spans, so their tails are worth it.
    const __m256i mask =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    alignas(32) uint32_t d[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(d), _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask));
    Blend8<kKind>(d, s, _mm256_unpacklo_epi8(s, k.zero), _mm256_unpackhi_epi8(s, k.zero), k);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, _mm256_load_si256(reinterpret_cast<const __m256i*>(d)));
    return count;
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

int OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint) {
    if (tint == 0xFFFFFFFFu) return OverRowTintedAs<Kind::White>(dst, src, count, tint);
    if ((tint >> 24) == 255) return OverRowTintedAs<Kind::Opaque>(dst, src, count, tint);
    return OverRowTintedAs<Kind::Translucent>(dst, src, count, tint);
}

#else
bool Available() { return false; }
int OverRowTinted(uint32_t*, const uint32_t*, int, uint32_t) { return 0; }
#endif

}  // namespace rt::pixel_avx2

/*
 * Turns texel coordinates into pixels in two ways. The run functions step one coordinate pair
 * along a span and sample each position in full. The split form blends two texture rows once, then
 * combines neighbouring columns of the result using weights prepared per column. With SSE2 both
 * work in groups of four pixels and finish the remainder with scalar code, so each vector path has
 * to round exactly where Lerp() does.
 */
#include "runtime/render/texture_sampling.h"

#include <algorithm>

#include "runtime/render/pixel_ops.h"
#include "runtime/render/pixel_simd.h"

namespace rt::texture_sampling {

uint32_t Bilinear(const Image& img, int32_t s, int32_t t) {
    const int w = img.Width(), h = img.Height();
    const int x = s >> 16, y = t >> 16;
    // The shift to x floors, so the fraction is never negative, even left of texel 0. For s =
    // -0x4000, x is -1 and fx is 0xC0; both columns then clamp to 0, and blending a texel with
    // itself returns it unchanged.
    const uint32_t fx = uint32_t(s >> 8) & 0xFF, fy = uint32_t(t >> 8) & 0xFF;
    const int x0 = std::clamp(x, 0, w - 1), x1 = std::clamp(x + 1, 0, w - 1);
    const uint32_t* r0 = img.Row(std::clamp(y, 0, h - 1));
    const uint32_t* r1 = img.Row(std::clamp(y + 1, 0, h - 1));
    // Each Lerp drops its low 8 bits, so blending across first could change the last bit of a
    // channel. The SIMD paths keep this same order.
    return Lerp(Lerp(r0[x0], r1[x0], fy), Lerp(r0[x1], r1[x1], fy), fx);
}

uint32_t Nearest(const Image& img, int32_t s, int32_t t) {
    // Texel centres sit on integers, so the texel under s is round(s), i.e. floor(s + ½).
    int x = std::clamp(int((int64_t(s) + 0x8000) >> 16), 0, img.Width() - 1);
    // Summed in 64 bits because adding half a texel to a coordinate near the int32 maximum would
    // overflow.
    int y = std::clamp(int((int64_t(t) + 0x8000) >> 16), 0, img.Height() - 1);
    return img.Row(y)[x];
}

namespace {
// Bilinear with all four texels inside, one pixel at a time.
inline uint32_t BilinearInside(const uint32_t* data, int w, int32_t s, int32_t t) {
    const uint32_t fx = uint32_t(s >> 8) & 0xFF, fy = uint32_t(t >> 8) & 0xFF;
    // Needs Inside() to hold: negative coordinates would wrap in the size_t casts, and p[w + 1]
    // must still be in the image. Rows are taken to lie w texels apart.
    const uint32_t* p = data + size_t(t >> 16) * size_t(w) + size_t(s >> 16);
    return Lerp(Lerp(p[0], p[w], fy), Lerp(p[1], p[w + 1], fy), fx);
}
inline bool Inside(int32_t s, int32_t t, int w, int h) {
    // A negative index becomes a huge unsigned value, so one comparison per axis checks both ends.
    // The bound is w - 1 because the right neighbour is read too: with w = 4, columns 0 to 2 pass,
    // and with w = 1 none do.
    return unsigned(s >> 16) < unsigned(w - 1) && unsigned(t >> 16) < unsigned(h - 1);
}
}  // namespace

#if defined(__SSE2__)
namespace {
// One entry for each 8-bit fraction, so a sample loads its weights instead of building them.
struct WeightTables {
    ColumnWeight across[256];  // 256 − f four times, f four times
    alignas(16) uint16_t down[256][8];  // f eight times
    WeightTables() {
        for (uint32_t f = 0; f < 256; ++f) {
            across[f] = MakeColumnWeight(f);
            for (int k = 0; k < 8; ++k) down[f][k] = uint16_t(f);
        }
    }
};
const WeightTables& Weights() {
    // Built on the first call and shared from then on; BilinearRun fetches the reference once per
    // run, outside its loop.
    static const WeightTables tables;
    return tables;
}

// One sample with all four texels inside, left as weighted halves for SumHalvesOf().
inline __m128i WeightedSample(const uint32_t* data, int w, int32_t s, int32_t t, const WeightTables& wt) {
    const __m128i zero = _mm_setzero_si128();
    const uint32_t* p = data + size_t(t >> 16) * size_t(w) + size_t(s >> 16);
    // Eight bytes are texels p[0] and p[1], widened to one 16-bit lane per channel.
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + w)), zero);
    __m128i fy = _mm_load_si128(reinterpret_cast<const __m128i*>(wt.down[(t >> 8) & 0xFF]));
    __m128i gy = _mm_sub_epi16(_mm_set1_epi16(256), fy);
    // The sum reaches at most 255 * 256 = 65280, which fits only as unsigned, so the shift must be
    // logical.
    __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, gy), _mm_mullo_epi16(bottom, fy)), 8);
    // Left unshifted, since Lerp adds before it shifts. With both texels 1 and f = 128, 128 + 128
    // gives 1, while shifting each product first would give 0.
    return _mm_mullo_epi16(column, _mm_load_si128(reinterpret_cast<const __m128i*>(wt.across[(s >> 8) & 0xFF].w)));
}
inline __m128i SumHalvesOf(__m128i p, __m128i q) {
    // Pairs the left halves of p and q with their right halves, leaving p's pixel in the low four
    // lanes and q's in the high four.
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p, q), _mm_unpackhi_epi64(p, q)), 8);
}
}  // namespace

void BilinearRun(const Image& img, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint32_t* out) {
    const int w = img.Width(), h = img.Height();
    const uint32_t* data = img.Data();
    const WeightTables& wt = Weights();
    int i = 0;
    for (; i + 4 <= n; i += 4, s += 4 * ds, t += 4 * dt) {
        // A run's samples lie on a line, so its ends decide for the four between.
        if (Inside(s, t, w, h) && Inside(s + 3 * ds, t + 3 * dt, w, h)) {
            __m128i p0 = WeightedSample(data, w, s, t, wt), p1 = WeightedSample(data, w, s + ds, t + dt, wt);
            __m128i p2 = WeightedSample(data, w, s + 2 * ds, t + 2 * dt, wt);
            __m128i p3 = WeightedSample(data, w, s + 3 * ds, t + 3 * dt, wt);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(SumHalvesOf(p0, p1), SumHalvesOf(p2, p3)));
        } else {
            // One end outside sends the whole group through the clamping sampler, which gives the
            // same values for those samples that are inside.
            for (int k = 0; k < 4; ++k) out[i + k] = Bilinear(img, s + k * ds, t + k * dt);
        }
    }
    // Up to three samples remain, each tested on its own.
    for (; i < n; ++i, s += ds, t += dt) out[i] = Inside(s, t, w, h) ? BilinearInside(data, w, s, t) : Bilinear(img, s, t);
}
#else
void BilinearRun(const Image& img, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint32_t* out) {
    const int w = img.Width(), h = img.Height();
    for (int i = 0; i < n; ++i, s += ds, t += dt)
        out[i] = Inside(s, t, w, h) ? BilinearInside(img.Data(), w, s, t) : Bilinear(img, s, t);
}
#endif

void NearestRun(const Image& img, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i, s += ds, t += dt) out[i] = Nearest(img, s, t);
}

// Lanes 0 to 3 weight the left texel's channels and lanes 4 to 7 the right one's: f = 64 gives 192
// and 64. Scalar code reads f back from w[4].
ColumnWeight MakeColumnWeight(uint32_t f) {
    ColumnWeight cw{};
    for (int k = 0; k < 4; ++k) {
        cw.w[k] = uint16_t(256 - f);
        cw.w[k + 4] = uint16_t(f);
    }
    return cw;
}

void GatherColumns(const uint32_t* row, const int32_t* x, int n, uint32_t* out) {
    // Indices are used unchecked, so the caller clamps them beforehand.
    for (int i = 0; i < n; ++i) out[i] = row[x[i]];
}

#if defined(__SSE2__)
// 16-bit lanes hold a·(256 − f) + b·f ≤ 255·256 without overflow, so the products are exact and
// match the scalar Lerp bit for bit.
void LerpRows(const uint32_t* a, const uint32_t* b, uint32_t f, int n, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wa = _mm_set1_epi16(short(256 - f)), wb = _mm_set1_epi16(short(f));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(vb, zero), wb));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(va, zero), wa),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(vb, zero), wb));
        // After the shift each lane is at most 255, so the saturating pack never alters a value.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
    }
    for (; i < n; ++i) out[i] = Lerp(a[i], b[i], f);
}

namespace {
// Texel pair base[x], base[x + 1] weighted, still in 16-bit lanes: left half, right half.
inline __m128i WeightedPair(const uint32_t* base, int32_t x, const ColumnWeight& w) {
    // Loads base[x + 1] even when its weight is 0, so that texel must be readable. x may be -1 if
    // the row is padded on the left.
    __m128i pair = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + x)), _mm_setzero_si128());
    return _mm_mullo_epi16(pair, _mm_load_si128(reinterpret_cast<const __m128i*>(w.w)));
}
inline __m128i SumHalves(__m128i p, __m128i q) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(p, q), _mm_unpackhi_epi64(p, q)), 8);
}
}  // namespace

void LerpColumns(const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n, uint32_t* out) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i p0 = WeightedPair(base, x[i], w[i]), p1 = WeightedPair(base, x[i + 1], w[i + 1]);
        __m128i p2 = WeightedPair(base, x[i + 2], w[i + 2]), p3 = WeightedPair(base, x[i + 3], w[i + 3]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(SumHalves(p0, p1), SumHalves(p2, p3)));
    }
    for (; i < n; ++i) out[i] = Lerp(base[x[i]], base[x[i] + 1], w[i].w[4]);
}

void LerpColumnsOver(uint32_t* dst, const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n,
                     uint32_t tint) {
    int i = 0;
    // The tint kind arrives as a template argument, so it is settled before the loop. The lambda
    // advances i by reference, which tells the tail below where to resume.
    pixel_simd::WithTintKind(tint, [&]<pixel_simd::TintKind kKind>() {
        const pixel_simd::TintOver<kKind> over(tint);
        for (; i + 4 <= n; i += 4) {
            __m128i p0 = WeightedPair(base, x[i], w[i]), p1 = WeightedPair(base, x[i + 1], w[i + 1]);
            __m128i p2 = WeightedPair(base, x[i + 2], w[i + 2]), p3 = WeightedPair(base, x[i + 3], w[i + 3]);
            __m128i lo = SumHalves(p0, p1), hi = SumHalves(p2, p3);
            over(dst + i, _mm_packus_epi16(lo, hi), lo, hi);
        }
    });
    if (i == n) return;
    // At most three samples are left over, so four slots suffice.
    uint32_t tail[4];
    LerpColumns(base, x + i, w + i, n - i, tail);
    pixel_ops::OverRowTinted(dst + i, tail, n - i, tint);
}
#else
void LerpRows(const uint32_t* a, const uint32_t* b, uint32_t f, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = Lerp(a[i], b[i], f);
}

void LerpColumns(const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n, uint32_t* out) {
    for (int i = 0; i < n; ++i) out[i] = Lerp(base[x[i]], base[x[i] + 1], w[i].w[4]);
}

void LerpColumnsOver(uint32_t* dst, const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n,
                     uint32_t tint) {
    uint32_t samples[64];
    for (int i = 0; i < n; i += 64) {
        // Batches keep the stack buffer fixed whatever the span length: n = 150 runs as 64, 64 and
        // 22.
        int m = std::min(64, n - i);
        LerpColumns(base, x + i, w + i, m, samples);
        pixel_ops::OverRowTinted(dst + i, samples, m, tint);
    }
}
#endif

}  // namespace rt::texture_sampling

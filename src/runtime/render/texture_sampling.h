#pragma once
#include <cstdint>

#include "runtime/render/image.h"

// Texture sampling kernels for the software renderer. Coordinates are texels in 16.16 fixed
// point measured from the centre of texel 0 (so s = 0 is that centre, s = 0x8000 the edge
// between texels 0 and 1); bilinear weights keep 8 bits. Every kernel computes the same value
// for the same coordinate, bit for bit: the column/row passes and the SIMD code are just faster
// orders of the work in Bilinear().
namespace rt::texture_sampling {

// One bilinear sample, clamped to the image's edge texels. Lerps down the columns, then across.
uint32_t Bilinear(const Image& img, int32_t s, int32_t t);
// The texel under the coordinate, clamped.
uint32_t Nearest(const Image& img, int32_t s, int32_t t);

// n samples from (s, t) stepping (ds, dt); s + ds·(n − 1) and t + dt·(n − 1) must fit int32.
void BilinearRun(const Image& img, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint32_t* out);
void NearestRun(const Image& img, int32_t s, int32_t t, int32_t ds, int32_t dt, int n, uint32_t* out);

// Split form for rows of constant t: LerpRows blends two texture rows into one, then
// LerpColumns reads pairs base[x[i]], base[x[i] + 1] from it with per-column weights.
struct ColumnWeight {
    alignas(16) uint16_t w[8];  // 256 − f four times, then f four times
};
ColumnWeight MakeColumnWeight(uint32_t f);
// out[i] = lerp(a[i], b[i], f), f in 0..255.
void LerpRows(const uint32_t* a, const uint32_t* b, uint32_t f, int n, uint32_t* out);
void LerpColumns(const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n, uint32_t* out);
// LerpColumns, then each sample times tint over dst[i] (as pixel_ops::OverRowTinted), in one pass.
void LerpColumnsOver(uint32_t* dst, const uint32_t* base, const int32_t* x, const ColumnWeight* w, int n,
                     uint32_t tint);
// out[i] = row[x[i]].
void GatherColumns(const uint32_t* row, const int32_t* x, int n, uint32_t* out);

// Channel-wise (a·(256 − f) + b·f) >> 8, f in 0..256: exact, so SIMD and scalar agree.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t rb = (((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    uint32_t ag = ((((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    return rb | (ag << 8);
}

}  // namespace rt::texture_sampling

#include "runtime/render/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/render/pixel_ops.h"

namespace rt {
namespace {

constexpr int kSubBits = 8;
constexpr int64_t kOne = 1 << kSubBits;
constexpr int64_t kHalf = kOne / 2;
constexpr float kMaxCoord = 1 << 20;
constexpr int kChunk = 64;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

struct Edge {
    int64_t dx, dy, ax, ay, bias;
    // Pixels x of row centre Y that are inside: E(x) = K + step × x >= 0.
    bool Clamp(int64_t yCenter, int64_t& lo, int64_t& hi) const {
        int64_t k = dx * (yCenter - ay) - dy * (kHalf - ax) + bias;
        int64_t step = -dy * kOne;
        if (step == 0) return k >= 0;
        if (step > 0) lo = std::max(lo, CeilDiv(-k, step));
        else hi = std::min(hi, FloorDiv(k, -step));
        return true;
    }
};

Edge MakeEdge(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    int64_t dx = bx - ax, dy = by - ay;
    // With the triangle wound so its area is positive (y down), top edges run rightwards and
    // left edges upwards; pixel centres exactly on them belong to this triangle.
    bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    return {dx, dy, ax, ay, topLeft ? 0 : -1};
}

// An attribute as a plane over pixel coordinates.
struct Plane {
    float at0, ddx, ddy;  // value at (0, 0) and its gradients
    float At(float x, float y) const { return at0 + ddx * x + ddy * y; }
};

struct Setup {
    float x0, y0, dx1, dy1, dx2, dy2, invDet;
    Plane Make(float a0, float a1, float a2) const {
        float da1 = a1 - a0, da2 = a2 - a0;
        float ddx = (da1 * dy2 - da2 * dy1) * invDet;
        float ddy = (da2 * dx1 - da1 * dx2) * invDet;
        return {a0 - ddx * x0 - ddy * y0, ddx, ddy};
    }
};

inline uint32_t Channel(uint32_t c, int i) { return (c >> (8 * i)) & 0xFF; }

inline uint32_t Bilinear(const Image& img, float s, float t) {
    // s, t in texels; texel centres at half-integers.
    int w = img.Width(), h = img.Height();
    s = std::clamp(s, -1.0f, float(w) + 1) * 256.0f - 128.0f;
    t = std::clamp(t, -1.0f, float(h) + 1) * 256.0f - 128.0f;
    int si = static_cast<int>(std::floor(s)), ti = static_cast<int>(std::floor(t));
    int x0 = si >> 8, y0 = ti >> 8;
    uint32_t fx = static_cast<uint32_t>(si & 0xFF), fy = static_cast<uint32_t>(ti & 0xFF);
    int x1 = std::clamp(x0 + 1, 0, w - 1), y1 = std::clamp(y0 + 1, 0, h - 1);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    const uint32_t* r0 = img.Row(y0);
    const uint32_t* r1 = img.Row(y1);
    auto lerp = [](uint32_t a, uint32_t b, uint32_t f) {
        uint32_t rbA = a & 0x00FF00FF, agA = (a >> 8) & 0x00FF00FF;
        uint32_t rbB = b & 0x00FF00FF, agB = (b >> 8) & 0x00FF00FF;
        uint32_t rb = ((rbA * (256 - f) + rbB * f) >> 8) & 0x00FF00FF;
        uint32_t ag = ((agA * (256 - f) + agB * f) >> 8) & 0x00FF00FF;
        return rb | (ag << 8);
    };
    return lerp(lerp(r0[x0], r0[x1], fx), lerp(r1[x0], r1[x1], fx), fy);
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    // Two channels at a time in the 0x00FF00FF lanes; f in 0..256.
    uint32_t rb = (((a & 0x00FF00FF) * (256 - f) + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    uint32_t ag = ((((a >> 8) & 0x00FF00FF) * (256 - f) + ((b >> 8) & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
    return rb | (ag << 8);
}

// n bilinear samples along a row, texel coordinates stepping by (ds, dt). Runs that stay clear
// of the texture's edges step in 16.16 fixed point with no clamping.
void BilinearRun(const Image& img, float s, float t, float ds, float dt, int n, uint32_t* out) {
    const int w = img.Width(), h = img.Height();
    float sEnd = s + ds * (n - 1), tEnd = t + dt * (n - 1);
    auto inside = [&](float a, float b) { return a >= 0.5f && a < w - 0.5f - 1.0f / 256 && b >= 0.5f && b < h - 0.5f - 1.0f / 256; };
    if (!inside(s, t) || !inside(sEnd, tEnd)) {
        for (int i = 0; i < n; ++i, s += ds, t += dt) out[i] = Bilinear(img, s, t);
        return;
    }
    int32_t fs = int32_t((s - 0.5f) * 65536.0f), ft = int32_t((t - 0.5f) * 65536.0f);
    const int32_t dfs = int32_t(ds * 65536.0f), dft = int32_t(dt * 65536.0f);
    const uint32_t* base = img.Data();
    for (int i = 0; i < n; ++i, fs += dfs, ft += dft) {
        int x = fs >> 16, y = ft >> 16;
        uint32_t fx = uint32_t(fs >> 8) & 0xFF, fy = uint32_t(ft >> 8) & 0xFF;
        const uint32_t* r0 = base + size_t(y) * w + x;
        const uint32_t* r1 = r0 + w;
        out[i] = Lerp(Lerp(r0[0], r0[1], fx), Lerp(r1[0], r1[1], fx), fy);
    }
}

inline uint32_t Nearest(const Image& img, float s, float t) {
    int x = std::clamp(static_cast<int>(std::floor(s)), 0, img.Width() - 1);
    int y = std::clamp(static_cast<int>(std::floor(t)), 0, img.Height() - 1);
    return img.Row(y)[x];
}

bool Near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

}  // namespace

void TriangleRasterizer::Draw(Image& target, const RectInt& clipIn, const Vertex& va, const Vertex& vb,
                              const Vertex& vc, const Texture* texture) {
    const Vertex* v[3] = {&va, &vb, &vc};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        float px = v[i]->position.x, py = v[i]->position.y;
        if (!std::isfinite(px) || !std::isfinite(py)) return;
        X[i] = std::llround(std::clamp(px, -kMaxCoord, kMaxCoord) * kOne);
        Y[i] = std::llround(std::clamp(py, -kMaxCoord, kMaxCoord) * kOne);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(v[1], v[2]);
    }
    RectInt clip = clipIn.Intersect({0, 0, target.Width(), target.Height()});
    // Pixels whose centres can be inside: centre x + 0.5 in [minX, maxX].
    int64_t bx0 = CeilDiv(std::min({X[0], X[1], X[2]}) - kHalf, kOne);
    int64_t bx1 = FloorDiv(std::max({X[0], X[1], X[2]}) - kHalf, kOne);
    int64_t by0 = CeilDiv(std::min({Y[0], Y[1], Y[2]}) - kHalf, kOne);
    int64_t by1 = FloorDiv(std::max({Y[0], Y[1], Y[2]}) - kHalf, kOne);
    bx0 = std::max<int64_t>(bx0, clip.x);
    bx1 = std::min<int64_t>(bx1, clip.XMax() - 1);
    by0 = std::max<int64_t>(by0, clip.y);
    by1 = std::min<int64_t>(by1, clip.YMax() - 1);
    if (bx0 > bx1 || by0 > by1) return;

    const Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                           MakeEdge(X[2], Y[2], X[0], Y[0])};

    // Attribute planes, in pixel units, from the snapped positions.
    float fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = float(X[i]) / kOne;
        fy[i] = float(Y[i]) / kOne;
    }
    Setup setup{fx[0], fy[0], fx[1] - fx[0], fy[1] - fy[0], fx[2] - fx[0], fy[2] - fy[0], 0};
    setup.invDet = 1.0f / (setup.dx1 * setup.dy2 - setup.dx2 * setup.dy1);

    const bool flatColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    Plane colorPlanes[4];
    if (!flatColor)
        for (int k = 0; k < 4; ++k)
            colorPlanes[k] = setup.Make(float(Channel(v[0]->color, k)), float(Channel(v[1]->color, k)),
                                        float(Channel(v[2]->color, k)));

    const Image* tex = texture && !texture->Pixels().Empty() ? &texture->Pixels() : nullptr;
    Plane sPlane{}, tPlane{};
    bool copy = false;
    int copyDx = 0, copyDy = 0;
    if (tex) {
        float w = float(tex->Width()), h = float(tex->Height());
        sPlane = setup.Make(v[0]->uv.x * w, v[1]->uv.x * w, v[2]->uv.x * w);
        tPlane = setup.Make(v[0]->uv.y * h, v[1]->uv.y * h, v[2]->uv.y * h);
        // Texel centres on pixel centres at 1:1: bilinear and nearest both read one texel.
        constexpr float eps = 1.0f / 4096;
        if (Near(sPlane.ddx, 1, eps) && Near(sPlane.ddy, 0, eps) && Near(tPlane.ddx, 0, eps) &&
            Near(tPlane.ddy, 1, eps)) {
            float s0 = sPlane.at0, t0 = tPlane.at0;  // texel coordinate at pixel corner (0, 0)
            float rs = std::round(s0), rt = std::round(t0);
            if (Near(s0, rs, 1.0f / 256) && Near(t0, rt, 1.0f / 256)) {
                copyDx = int(rs);
                copyDy = int(rt);
                copy = bx0 + copyDx >= 0 && bx1 + copyDx < tex->Width() && by0 + copyDy >= 0 &&
                       by1 + copyDy < tex->Height();
            }
        }
    }
    const bool nearest = texture && texture->Filter() == TextureFilter::Nearest;
    const uint32_t tint = v[0]->color;

    uint32_t samples[kChunk];
    for (int64_t y = by0; y <= by1; ++y) {
        int64_t lo = bx0, hi = bx1;
        int64_t yc = y * kOne + kHalf;
        if (!edges[0].Clamp(yc, lo, hi) || !edges[1].Clamp(yc, lo, hi) || !edges[2].Clamp(yc, lo, hi)) continue;
        if (lo > hi) continue;
        uint32_t* row = target.Row(int(y));
        int x0 = int(lo), count = int(hi - lo + 1);
        if (!tex && flatColor) {
            pixel_ops::OverSolid(row + x0, count, tint);
            continue;
        }
        if (copy && flatColor) {
            const uint32_t* src = tex->Row(int(y) + copyDy) + x0 + copyDx;
            pixel_ops::OverRowTinted(row + x0, src, count, tint);
            continue;
        }
        float py = float(y) + 0.5f;
        for (int start = 0; start < count; start += kChunk) {
            int n = std::min(kChunk, count - start);
            float px = float(x0 + start) + 0.5f;
            if (tex) {
                float s = sPlane.At(px, py), t = tPlane.At(px, py);
                if (nearest)
                    for (int i = 0; i < n; ++i, s += sPlane.ddx, t += tPlane.ddx) samples[i] = Nearest(*tex, s, t);
                else
                    BilinearRun(*tex, s, t, sPlane.ddx, tPlane.ddx, n, samples);
            } else {
                std::fill(samples, samples + n, 0xFFFFFFFFu);
            }
            if (flatColor) {
                pixel_ops::OverRowTinted(row + x0 + start, samples, n, tint);
                continue;
            }
            float c[4], dc[4];
            for (int k = 0; k < 4; ++k) {
                c[k] = colorPlanes[k].At(px, py) + 0.5f;
                dc[k] = colorPlanes[k].ddx;
            }
            for (int i = 0; i < n; ++i) {
                uint32_t col = 0;
                for (int k = 0; k < 4; ++k) {
                    col |= uint32_t(std::clamp(c[k], 0.0f, 255.0f)) << (8 * k);
                    c[k] += dc[k];
                }
                samples[i] = pixel_ops::Modulate(samples[i], col);
            }
            pixel_ops::OverRow(row + x0 + start, samples, n);
        }
    }
}

}  // namespace rt

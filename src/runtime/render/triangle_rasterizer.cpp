#include "runtime/render/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/render/pixel_ops.h"
#include "runtime/render/texture_sampling.h"

namespace rt {
namespace {

namespace ts = texture_sampling;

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

// An edge as a bound on the pixels x of each row: E(x) = k + step × x >= 0 at the row's pixel
// centres, with k growing by dk per row. Walked row by row with floor(k / |step|) kept as quotient
// and remainder, so no row divides.
class EdgeWalker {
public:
    EdgeWalker(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t yCenter) {
        const int64_t dx = bx - ax, dy = by - ay;
        // With the triangle wound so its area is positive (y down), top edges run rightwards and
        // left edges upwards; pixel centres exactly on them belong to this triangle.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        const int64_t k = dx * (yCenter - ay) - dy * (kHalf - ax) + (topLeft ? 0 : -1);
        const int64_t dk = dx * kOne;
        const int64_t step = -dy * kOne;
        m_sign = step > 0 ? 1 : step < 0 ? -1 : 0;
        if (m_sign == 0) {
            m_q = k;
            m_dq = dk;
            return;
        }
        m_d = step > 0 ? step : -step;
        m_q = FloorDiv(k, m_d);
        m_r = k - m_q * m_d;
        m_dq = FloorDiv(dk, m_d);
        m_dr = dk - m_dq * m_d;
    }
    // Narrows [lo, hi] to this edge's inside on the current row; false when no pixel is.
    bool Apply(int64_t& lo, int64_t& hi) const {
        if (m_sign > 0) lo = std::max(lo, -m_q);  // x >= ceil(-k / step) = -floor(k / step)
        else if (m_sign < 0) hi = std::min(hi, m_q);
        else return m_q >= 0;
        return true;
    }
    void NextRow() {
        m_q += m_dq;
        if (m_sign == 0) return;
        m_r += m_dr;
        if (m_r >= m_d) {
            m_r -= m_d;
            ++m_q;
        }
    }

private:
    int64_t m_q = 0, m_r = 0, m_d = 0, m_dq = 0, m_dr = 0;
    int m_sign = 0;
};

// An attribute as a plane over pixel coordinates.
struct Plane {
    double at0, ddx, ddy;  // value at (0, 0) and its gradients
    double At(double x, double y) const { return at0 + ddx * x + ddy * y; }
};

struct Setup {
    double x0, y0, dx1, dy1, dx2, dy2, invDet;
    Plane Make(double a0, double a1, double a2) const {
        double da1 = a1 - a0, da2 = a2 - a0;
        double ddx = (da1 * dy2 - da2 * dy1) * invDet;
        double ddy = (da2 * dx1 - da1 * dx2) * invDet;
        return {a0 - ddx * x0 - ddy * y0, ddx, ddy};
    }
};

// A texture coordinate as a plane in 16.16 fixed point from texel 0's centre (see
// texture_sampling.h), anchored at the centre of pixel (ax, ay). The anchor is the corner of the
// triangle's unclipped bounds, so a pixel samples the same coordinate however the triangle is
// clipped; rows of constant coordinate (dy or dx exactly 0) are what the fast paths look for.
struct FixedPlane {
    int64_t at = 0, dx = 0, dy = 0, ax = 0, ay = 0;
    int64_t At(int64_t x, int64_t y) const { return at + (x - ax) * dx + (y - ay) * dy; }
};

int64_t Quantize(double v, double limit) {
    return std::isfinite(v) ? std::llround(std::clamp(v * 65536.0, -limit, limit)) : 0;
}

FixedPlane MakeFixed(const Plane& p, int64_t ax, int64_t ay) {
    // Limits keep At() inside int64 for any pixel of a clamped triangle; such coordinates clamp
    // to an edge texel anyway.
    constexpr double kAt = double(int64_t(1) << 40), kStep = double(int64_t(1) << 36);
    double centre = p.At(double(ax) + 0.5, double(ay) + 0.5) - 0.5;
    return {Quantize(centre, kAt), Quantize(p.ddx, kStep), Quantize(p.ddy, kStep), ax, ay};
}

// A coordinate moved into int32 without changing what it samples: past two texels outside the
// image every coordinate reads the edge texel.
int32_t ClampCoord(int64_t v, int size) {
    return int32_t(std::clamp<int64_t>(v, -(int64_t(2) << 16), (int64_t(size) + 1) << 16));
}

constexpr int64_t kRunLimit = int64_t(1) << 30;
bool FitsRun(int64_t v) { return v >= -kRunLimit && v <= kRunLimit; }

inline uint32_t Channel(uint32_t c, int i) { return (c >> (8 * i)) & 0xFF; }

enum class Mode {
    Copy,      // texels land on pixels one to one
    Rows,      // axis-aligned: one coordinate per column, one per row
    PerPixel,  // anything else, and the reference
};

// Per-thread scratch for the column tables and a blended texture row, reused between triangles.
struct Scratch {
    std::vector<int32_t> cols;
    std::vector<ts::ColumnWeight> weights;
    std::vector<uint32_t> row;
};
thread_local Scratch t_scratch;

// With `rectangle`, the triangle is half of an axis-aligned rectangle (see DrawRectangle) and the
// whole rectangle is drawn: its pixels are those of the two halves and its attribute planes the
// same as each half's.
void DrawTriangle(ImageView target, const RectInt& clipIn, const Vertex& va, const Vertex& vb, const Vertex& vc,
                  const Texture* texture, const TexelExtents* extents, bool shortcuts, bool rectangle = false) {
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
    const int64_t ux0 = CeilDiv(std::min({X[0], X[1], X[2]}) - kHalf, kOne);
    const int64_t uy0 = CeilDiv(std::min({Y[0], Y[1], Y[2]}) - kHalf, kOne);
    int64_t bx1 = FloorDiv(std::max({X[0], X[1], X[2]}) - kHalf, kOne);
    int64_t by1 = FloorDiv(std::max({Y[0], Y[1], Y[2]}) - kHalf, kOne);
    if (rectangle) {
        // Left and top edges hold the centres on them, right and bottom ones do not.
        bx1 = CeilDiv(std::max({X[0], X[1], X[2]}) - kHalf, kOne) - 1;
        by1 = CeilDiv(std::max({Y[0], Y[1], Y[2]}) - kHalf, kOne) - 1;
    }
    const int64_t bx0 = std::max<int64_t>(ux0, clip.x);
    const int64_t by0 = std::max<int64_t>(uy0, clip.y);
    bx1 = std::min<int64_t>(bx1, clip.XMax() - 1);
    by1 = std::min<int64_t>(by1, clip.YMax() - 1);
    if (bx0 > bx1 || by0 > by1) return;

    const int64_t yc0 = by0 * kOne + kHalf;
    EdgeWalker edges[3] = {EdgeWalker(X[0], Y[0], X[1], Y[1], yc0), EdgeWalker(X[1], Y[1], X[2], Y[2], yc0),
                           EdgeWalker(X[2], Y[2], X[0], Y[0], yc0)};
    auto span = [&](int64_t& lo, int64_t& hi) {
        lo = bx0;
        hi = bx1;
        if (rectangle) return true;
        bool any = edges[0].Apply(lo, hi) && edges[1].Apply(lo, hi) && edges[2].Apply(lo, hi);
        for (EdgeWalker& e : edges) e.NextRow();
        return any && lo <= hi;
    };

    // Attribute planes, in pixel units, from the snapped positions.
    double fx[3], fy[3];
    for (int i = 0; i < 3; ++i) {
        fx[i] = double(X[i]) / kOne;
        fy[i] = double(Y[i]) / kOne;
    }
    Setup setup{fx[0], fy[0], fx[1] - fx[0], fy[1] - fy[0], fx[2] - fx[0], fy[2] - fy[0], 0};
    setup.invDet = 1.0 / (setup.dx1 * setup.dy2 - setup.dx2 * setup.dy1);

    const bool flatColor = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    Plane colorPlanes[4];
    if (!flatColor)
        for (int k = 0; k < 4; ++k)
            colorPlanes[k] = setup.Make(double(Channel(v[0]->color, k)), double(Channel(v[1]->color, k)),
                                        double(Channel(v[2]->color, k)));

    const Image* tex = texture && !texture->Pixels().Empty() ? &texture->Pixels() : nullptr;
    const bool nearest = texture && texture->Filter() == TextureFilter::Nearest;
    const uint32_t tint = v[0]->color;
    if (!tex && flatColor) {
        for (int64_t y = by0; y <= by1; ++y) {
            int64_t lo, hi;
            if (span(lo, hi)) pixel_ops::OverSolid(target.Row(int(y)) + lo, int(hi - lo + 1), tint);
        }
        return;
    }
    // A colour that changes only down the triangle (a vertical gradient) is one colour per row,
    // worked out as the per-pixel path would at the row's first pixel.
    if (!tex && shortcuts && colorPlanes[0].ddx == 0 && colorPlanes[1].ddx == 0 && colorPlanes[2].ddx == 0 &&
        colorPlanes[3].ddx == 0) {
        for (int64_t y = by0; y <= by1; ++y) {
            int64_t lo, hi;
            if (!span(lo, hi)) continue;
            const double cx = double(lo) + 0.5, cy = double(y) + 0.5;
            uint32_t col = 0;
            for (int k = 0; k < 4; ++k)
                col |= uint32_t(std::clamp(float(colorPlanes[k].At(cx, cy)) + 0.5f, 0.0f, 255.0f)) << (8 * k);
            pixel_ops::OverSolid(target.Row(int(y)) + lo, int(hi - lo + 1), col);
        }
        return;
    }

    FixedPlane sFix, tFix;
    Mode mode = Mode::PerPixel;
    int copyDx = 0, copyDy = 0;
    const int tw = tex ? tex->Width() : 0, th = tex ? tex->Height() : 0;
    Scratch& scratch = t_scratch;
    if (tex) {
        sFix = MakeFixed(setup.Make(double(v[0]->uv.x) * tw, double(v[1]->uv.x) * tw, double(v[2]->uv.x) * tw), ux0, uy0);
        tFix = MakeFixed(setup.Make(double(v[0]->uv.y) * th, double(v[1]->uv.y) * th, double(v[2]->uv.y) * th), ux0, uy0);
        if (shortcuts && sFix.dy == 0 && tFix.dx == 0) {
            mode = Mode::Rows;
            // Whole steps with the 8 weight bits at zero read single texels: a straight copy
            // when they all lie inside the texture.
            const int64_t s0 = sFix.At(bx0, by0), t0 = tFix.At(bx0, by0);
            if (sFix.dx == 1 << 16 && tFix.dy == 1 << 16 && ((s0 >> 8) & 0xFF) == 0 && ((t0 >> 8) & 0xFF) == 0 &&
                s0 >= 0 && t0 >= 0 && (s0 >> 16) + (bx1 - bx0) < tw && (t0 >> 16) + (by1 - by0) < th) {
                mode = Mode::Copy;
                copyDx = int((s0 >> 16) - bx0);
                copyDy = int((t0 >> 16) - by0);
            }
        }
        if (mode == Mode::Rows) {
            const int n = int(bx1 - bx0 + 1);
            scratch.cols.resize(size_t(n));
            if (!nearest) {
                scratch.weights.resize(size_t(n));
                scratch.row.resize(size_t(tw) + 2);
            }
            for (int i = 0; i < n; ++i) {
                int64_t s = sFix.At(bx0 + i, sFix.ay);
                if (nearest) {
                    scratch.cols[size_t(i)] = int32_t(std::clamp<int64_t>((s + 0x8000) >> 16, 0, tw - 1));
                } else {
                    // Columns left of texel 0 or right of the last read a pair of equal texels
                    // from the padded row (see below), which is what clamping gives.
                    scratch.cols[size_t(i)] = int32_t(std::clamp<int64_t>(s >> 16, -1, tw - 1));
                    scratch.weights[size_t(i)] = ts::MakeColumnWeight(uint32_t(s >> 8) & 0xFF);
                }
            }
        }
    }

    uint32_t samples[kChunk];
    for (int64_t y = by0; y <= by1; ++y) {
        int64_t lo, hi;
        if (!span(lo, hi)) continue;
        uint32_t* row = target.Row(int(y));
        // Pixels that can only read texels left of `first` or right of `last` draw nothing.
        auto trim = [&](int first, int last, auto touches) {
            while (lo <= hi && !touches(scratch.cols[size_t(lo - bx0)], first, last)) ++lo;
            while (hi >= lo && !touches(scratch.cols[size_t(hi - bx0)], first, last)) --hi;
        };
        const bool skipClear = extents && flatColor;

        if (mode == Mode::Copy && flatColor) {
            if (skipClear) {
                const int ty = int(y) + copyDy;
                lo = std::max<int64_t>(lo, extents->First(ty) - copyDx);
                hi = std::min<int64_t>(hi, extents->Last(ty) - copyDx);
                if (lo > hi) continue;
            }
            pixel_ops::OverRowTinted(row + lo, tex->Row(int(y) + copyDy) + lo + copyDx, int(hi - lo + 1), tint);
            continue;
        }
        // Rows mode: the texture row this pixel row reads, blended once for the whole span.
        const uint32_t* rowBase = nullptr;
        if (mode == Mode::Rows) {
            const int64_t t = tFix.At(tFix.ax, y);
            if (nearest) {
                const int ty = int(std::clamp<int64_t>((t + 0x8000) >> 16, 0, th - 1));
                if (skipClear)
                    trim(extents->First(ty), extents->Last(ty), [](int c, int f, int l) { return c >= f && c <= l; });
                if (lo > hi) continue;
                rowBase = tex->Row(ty);
            } else {
                const int yi = int(std::clamp<int64_t>(t >> 16, -1, th - 1));
                const uint32_t fy = uint32_t(t >> 8) & 0xFF;
                const int y0 = std::max(yi, 0), y1 = std::min(yi + 1, th - 1);
                if (skipClear) {
                    // A column pair reads texels c and c + 1 (clamped).
                    trim(std::min(extents->First(y0), extents->First(y1)), std::max(extents->Last(y0), extents->Last(y1)),
                         [](int c, int f, int l) { return c >= f - 1 && c <= l; });
                }
                if (lo > hi) continue;
                const int i0 = int(lo - bx0), i1 = int(hi - bx0);
                const uint32_t* r0 = tex->Row(y0);
                const uint32_t* r1 = tex->Row(y1);
                const int a = std::min(scratch.cols[size_t(i0)], scratch.cols[size_t(i1)]);
                const int b = std::max(scratch.cols[size_t(i0)], scratch.cols[size_t(i1)]) + 1;
                const bool single = fy == 0 || y0 == y1;
                if (single && a >= 0 && b <= tw - 1) {
                    rowBase = r0;
                } else {
                    // Padded by one texel each side: tmp[-1] = tmp[0], tmp[w] = tmp[w - 1].
                    uint32_t* tmp = scratch.row.data() + 1;
                    const int c0 = std::max(a, 0), c1 = std::min(b, tw - 1);
                    if (single) std::memcpy(tmp + c0, r0 + c0, sizeof(uint32_t) * size_t(c1 - c0 + 1));
                    else ts::LerpRows(r0 + c0, r1 + c0, fy, c1 - c0 + 1, tmp + c0);
                    if (a < 0) tmp[-1] = tmp[0];
                    if (b > tw - 1) tmp[tw] = tmp[tw - 1];
                    rowBase = tmp;
                }
            }
        }

        const int x0 = int(lo), count = int(hi - lo + 1);
        if (mode == Mode::Rows && flatColor && !nearest) {
            const size_t i = size_t(x0 - bx0);
            ts::LerpColumnsOver(row + x0, rowBase, scratch.cols.data() + i, scratch.weights.data() + i, count, tint);
            continue;
        }
        for (int start = 0; start < count; start += kChunk) {
            const int n = std::min(kChunk, count - start);
            const int px = x0 + start;
            const uint32_t* src = samples;
            if (mode == Mode::Copy) {
                src = tex->Row(int(y) + copyDy) + px + copyDx;
            } else if (mode == Mode::Rows) {
                const size_t i = size_t(px - bx0);
                if (nearest) ts::GatherColumns(rowBase, scratch.cols.data() + i, n, samples);
                else ts::LerpColumns(rowBase, scratch.cols.data() + i, scratch.weights.data() + i, n, samples);
            } else if (tex) {
                const int64_t s = sFix.At(px, y), t = tFix.At(px, y);
                const int64_t s1 = s + (n - 1) * sFix.dx, t1 = t + (n - 1) * tFix.dx;
                if (FitsRun(s) && FitsRun(s1) && FitsRun(t) && FitsRun(t1) && FitsRun(sFix.dx) && FitsRun(tFix.dx)) {
                    auto run = nearest ? ts::NearestRun : ts::BilinearRun;
                    run(*tex, int32_t(s), int32_t(t), int32_t(sFix.dx), int32_t(tFix.dx), n, samples);
                } else {
                    for (int i = 0; i < n; ++i) {
                        int32_t si = ClampCoord(s + i * sFix.dx, tw), ti = ClampCoord(t + i * tFix.dx, th);
                        samples[i] = nearest ? ts::Nearest(*tex, si, ti) : ts::Bilinear(*tex, si, ti);
                    }
                }
            } else {
                std::fill(samples, samples + n, 0xFFFFFFFFu);
            }
            if (flatColor) {
                pixel_ops::OverRowTinted(row + px, src, n, tint);
                continue;
            }
            const double cx = double(px) + 0.5, cy = double(y) + 0.5;
            float c[4], dc[4];
            for (int k = 0; k < 4; ++k) {
                c[k] = float(colorPlanes[k].At(cx, cy)) + 0.5f;
                dc[k] = float(colorPlanes[k].ddx);
            }
            for (int i = 0; i < n; ++i) {
                uint32_t col = 0;
                for (int k = 0; k < 4; ++k) {
                    col |= uint32_t(std::clamp(c[k], 0.0f, 255.0f)) << (8 * k);
                    c[k] += dc[k];
                }
                samples[i] = pixel_ops::Modulate(src[i], col);
            }
            pixel_ops::OverRow(row + px, samples, n);
        }
    }
}

}  // namespace

bool TriangleRasterizer::DrawRectangle(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b,
                                       const Vertex& c, const Vertex& d, const Texture* texture,
                                       const TexelExtents* extents) {
    // Corners as a draw list's quads have them, y down: a bottom left, b bottom right, c top right,
    // d top left, drawn as a b c and a c d. Only this layout is taken: for it the planes through
    // a b c are, to the bit, those through a c d.
    const glm::vec2 pa = a.position, pb = b.position, pc = c.position, pd = d.position;
    if (!(pa.y == pb.y && pb.x == pc.x && pc.y == pd.y && pd.x == pa.x && pb.x > pa.x && pc.y < pa.y)) return false;
    if (!(a.uv.y == b.uv.y && b.uv.x == c.uv.x && c.uv.y == d.uv.y && d.uv.x == a.uv.x)) return false;
    if (a.color != b.color || a.color != c.color || a.color != d.color) return false;
    DrawTriangle(target, clip, a, b, c, texture, extents, true, true);
    return true;
}

void TriangleRasterizer::Draw(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b, const Vertex& c,
                              const Texture* texture, const TexelExtents* extents) {
    DrawTriangle(target, clip, a, b, c, texture, extents, true);
}

void TriangleRasterizer::DrawReference(ImageView target, const RectInt& clip, const Vertex& a, const Vertex& b,
                                       const Vertex& c, const Texture* texture) {
    DrawTriangle(target, clip, a, b, c, texture, nullptr, false);
}

}  // namespace rt

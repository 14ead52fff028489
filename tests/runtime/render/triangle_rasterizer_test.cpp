#include "runtime/render/triangle_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using rt::Image;
using rt::RectInt;
using rt::TriangleRasterizer;
using rt::Vertex;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

Vertex V(float x, float y, uint32_t color = kWhite) { return {{x, y}, {0, 0}, color}; }

// Independent reference: every pixel centre tested against the three edge functions in exact
// integer arithmetic on the same 1/256 grid, top-left rule for centres on an edge.
std::vector<uint8_t> ReferenceCoverage(int w, int h, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    std::vector<uint8_t> out(size_t(w) * h, 0);
    int64_t X[3] = {std::llround(a.x * 256), std::llround(b.x * 256), std::llround(c.x * 256)};
    int64_t Y[3] = {std::llround(a.y * 256), std::llround(b.y * 256), std::llround(c.y * 256)};
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return out;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            int64_t cx = px * 256 + 128, cy = py * 256 + 128;
            bool inside = true;
            for (int e = 0; e < 3; ++e) {
                int64_t ax = X[e], ay = Y[e], bx = X[(e + 1) % 3], by = Y[(e + 1) % 3];
                int64_t dx = bx - ax, dy = by - ay;
                int64_t f = dx * (cy - ay) - dy * (cx - ax);
                bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                if (!(f > 0 || (f == 0 && topLeft))) inside = false;
            }
            out[size_t(py) * w + px] = inside;
        }
    return out;
}

std::vector<uint8_t> Coverage(const Image& img) {
    std::vector<uint8_t> out(size_t(img.Width()) * img.Height());
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) out[size_t(y) * img.Width() + x] = img.At(x, y) != 0;
    return out;
}

std::vector<uint8_t> Draw(int w, int h, glm::vec2 a, glm::vec2 b, glm::vec2 c, RectInt clip = {0, 0, 1 << 20, 1 << 20}) {
    Image img(w, h, 0);
    TriangleRasterizer::Draw(img, clip, V(a.x, a.y), V(b.x, b.y), V(c.x, c.y), nullptr);
    return Coverage(img);
}

TEST(TriangleRasterizer, PixelSetOfHandPickedTriangles) {
    struct Case {
        const char* what;
        glm::vec2 a, b, c;
        int expected;  // covered pixels
    };
    const Case cases[] = {
        // Right triangle on pixel corners: centres with x + y + 1 == 4 lie on the hypotenuse, a
        // right edge, and are left out.
        {"corner triangle", {0, 0}, {4, 0}, {0, 4}, 6},
        {"same, clockwise", {0, 0}, {0, 4}, {4, 0}, 6},
        // An axis-aligned 4×3 box as one triangle pair half: all edges on pixel boundaries.
        {"thin sliver misses every centre", {0, 0.1f}, {8, 0.1f}, {8, 0.4f}, 0},
        {"degenerate", {1, 1}, {5, 5}, {3, 3}, 0},
        // Edges through pixel centres: top and left edges own them, bottom and right do not.
        {"box through centres", {0.5f, 0.5f}, {3.5f, 0.5f}, {3.5f, 2.5f}, 4},
    };
    for (const Case& c : cases) {
        auto got = Draw(8, 8, c.a, c.b, c.c);
        EXPECT_EQ(got, ReferenceCoverage(8, 8, c.a, c.b, c.c)) << c.what;
        int n = 0;
        for (auto v : got) n += v;
        EXPECT_EQ(n, c.expected) << c.what;
    }
}

TEST(TriangleRasterizer, MatchesReferenceOnRandomTriangles) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 36.0f);
    // Some vertices on the 1/256 grid's half-pixel points so edges pass through centres.
    std::uniform_int_distribution<int> half(-8, 72);
    for (int i = 0; i < 400; ++i) {
        glm::vec2 p[3];
        for (auto& q : p) q = (i % 2) ? glm::vec2(coord(rng), coord(rng)) : glm::vec2(half(rng) * 0.5f, half(rng) * 0.5f);
        ASSERT_EQ(Draw(32, 32, p[0], p[1], p[2]), ReferenceCoverage(32, 32, p[0], p[1], p[2])) << "triangle " << i;
    }
}

TEST(TriangleRasterizer, FanCoversEveryPixelExactlyOnce) {
    // A convex polygon split into a fan and around an inner point: shared edges at every angle.
    constexpr int W = 48, H = 48;
    std::vector<glm::vec2> ring;
    for (int k = 0; k < 13; ++k) {
        float t = k * 6.2831853f / 13;
        ring.push_back({24 + 20.3f * std::cos(t), 23.7f + 19.1f * std::sin(t)});
    }
    glm::vec2 centre{22.25f, 25.5f};
    std::vector<int> count(W * H, 0);
    for (size_t k = 0; k < ring.size(); ++k) {
        auto cov = Draw(W, H, centre, ring[k], ring[(k + 1) % ring.size()]);
        for (int i = 0; i < W * H; ++i) count[i] += cov[i];
    }
    for (int i = 0; i < W * H; ++i) ASSERT_LE(count[i], 1) << "overlap at " << i % W << "," << i / W;
    // Centres clearly inside the polygon are covered, clearly outside are not; those within a
    // hair of the outline follow the fill rule and are left to the reference test.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float nearest = 1e9f;
            for (size_t k = 0; k < ring.size(); ++k) {
                glm::vec2 a = ring[k], b = ring[(k + 1) % ring.size()];
                float f = (b.x - a.x) * (y + 0.5f - a.y) - (b.y - a.y) * (x + 0.5f - a.x);
                nearest = std::min(nearest, f / std::hypot(b.x - a.x, b.y - a.y));
            }
            if (std::fabs(nearest) > 0.02f) {
                EXPECT_EQ(count[size_t(y) * W + x], nearest > 0 ? 1 : 0) << x << "," << y;
            }
        }
}

TEST(TriangleRasterizer, ClipRectBoundsThePixels) {
    auto got = Draw(16, 16, {-10, -10}, {40, -10}, {-10, 40}, RectInt{3, 4, 5, 2});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(got[size_t(y) * 16 + x], x >= 3 && x < 8 && y >= 4 && y < 6) << x << "," << y;
}

TEST(TriangleRasterizer, HugeAndNonFiniteCoordinatesAreSafe) {
    Image img(8, 8, 0);
    TriangleRasterizer::Draw(img, {0, 0, 8, 8}, V(NAN, 0), V(4, 0), V(0, 4), nullptr);
    EXPECT_EQ(img.At(0, 0), 0u);
    TriangleRasterizer::Draw(img, {0, 0, 8, 8}, V(-1e30f, -1e30f), V(1e30f, -1e30f), V(0, 1e30f), nullptr);
    EXPECT_EQ(img.At(4, 4), kWhite);
}

TEST(TriangleRasterizer, GouraudColourInterpolatesAtPixelCentres) {
    // Premultiplied opaque colours along x: red at x = 0 to blue at x = 8 (a vertical edge pair).
    Image img(8, 1, 0);
    uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;
    TriangleRasterizer::Draw(img, {0, 0, 8, 1}, V(0, 0, red), V(8, 0, blue), V(8, 1, blue), nullptr);
    TriangleRasterizer::Draw(img, {0, 0, 8, 1}, V(0, 0, red), V(8, 1, blue), V(0, 1, red), nullptr);
    for (int x = 0; x < 8; ++x) {
        uint32_t p = img.At(x, 0);
        float t = (x + 0.5f) / 8;
        EXPECT_NEAR(double(p & 0xFF), 255 * (1 - t), 1.0) << x;
        EXPECT_NEAR(double((p >> 16) & 0xFF), 255 * t, 1.0) << x;
        EXPECT_EQ(p >> 24, 255u);
    }
}

}  // namespace

namespace {

// Texels of every alpha class, with neighbours far apart so a wrong texel or a half-texel shift
// shows: transparent corners (as tile art has), opaque and translucent inside.
rt::Image TestTexture(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool corner = (x + y < 2) || (w - 1 - x + y < 2);
            uint32_t a = corner ? 0 : ((x * 7 + y * 3) % 5 == 0 ? 96 : 255);
            uint32_t r = (x * 53 + y * 17) % 256 * a / 255, g = (x * 11 + y * 97) % 256 * a / 255;
            uint32_t b = ((x ^ y) & 1 ? 255 : 0) * a / 255;
            img.Set(x, y, r | (g << 8) | (b << 16) | (a << 24));
        }
    return img;
}

struct QuadCase {
    const char* what;
    glm::vec2 origin;           // pixel position of texture corner (0, 0)
    glm::vec2 axisU, axisV;     // pixel vectors along the texture's width and height
    glm::vec2 uv0{0, 0}, uv1{1, 1};
    uint32_t color = kWhite;
    uint32_t colorOther = kWhite;  // second corner's colour, for Gouraud cases
    RectInt clip{0, 0, 1 << 20, 1 << 20};
    rt::TextureFilter filter = rt::TextureFilter::Linear;
};

// Two triangles of a textured quad, drawn by `draw` over a busy background.
template <class DrawFn>
Image DrawQuad(const QuadCase& c, const rt::Texture& tex, DrawFn draw) {
    Image img(64, 48);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.Set(x, y, 0xFF000000u | uint32_t(x * 4) | (uint32_t(y * 5) << 8));
    glm::vec2 p[4] = {c.origin, c.origin + c.axisU, c.origin + c.axisU + c.axisV, c.origin + c.axisV};
    glm::vec2 uv[4] = {c.uv0, {c.uv1.x, c.uv0.y}, c.uv1, {c.uv0.x, c.uv1.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], uv[i], i == 2 ? c.colorOther : c.color};
    draw(img, c.clip, v[0], v[1], v[2], &tex);
    draw(img, c.clip, v[0], v[2], v[3], &tex);
    return img;
}

const QuadCase kQuadCases[] = {
    {"1:1 on whole pixels", {5, 4}, {24, 0}, {0, 17}},
    {"1:1 half a pixel off", {5.5f, 4.5f}, {24, 0}, {0, 17}},
    {"1:1 a hair off the grid", {5.001f, 3.998f}, {24, 0}, {0, 17}},
    {"scaled 1.1, fractional", {3.3f, 2.7f}, {26.4f, 0}, {0, 18.7f}},
    {"tray scale 0.53", {10.2f, 8.9f}, {12.72f, 0}, {0, 9.01f}},
    {"scaled 2.5 up", {-7.4f, -3.1f}, {60, 0}, {0, 42.5f}},
    {"mirrored in x", {40.6f, 3.2f}, {-30, 0}, {0, 20}},
    {"mirrored in y", {4.2f, 40.3f}, {30, 0}, {0, -21}},
    {"rotated 30°", {20, 2}, {20.78f, 12}, {-8.5f, 14.72f}},
    {"rotated 90°", {40, 5.5f}, {0, 24}, {-17, 0}},
    {"sheared", {6, 6}, {24, 3}, {2, 17}},
    {"sub-rectangle of the texture", {8.25f, 8.75f}, {30, 0}, {0, 25}, {0.25f, 0.125f}, {0.75f, 0.875f}},
    {"uv past the edges clamps", {2.5f, 2.5f}, {40, 0}, {0, 30}, {-0.5f, -0.25f}, {1.5f, 1.25f}},
    {"translucent tint", {3.3f, 2.7f}, {26.4f, 0}, {0, 18.7f}, {0, 0}, {1, 1}, 0x80402010u, 0x80402010u},
    {"Gouraud colours", {3.3f, 2.7f}, {26.4f, 0}, {0, 18.7f}, {0, 0}, {1, 1}, 0xFF20A0FFu, 0x40102040u},
    {"Gouraud at 1:1", {5, 4}, {24, 0}, {0, 17}, {0, 0}, {1, 1}, 0xFF20A0FFu, 0x40102040u},
    {"clipped", {3.3f, 2.7f}, {36.4f, 0}, {0, 28.7f}, {0, 0}, {1, 1}, kWhite, kWhite, {9, 7, 13, 11}},
    {"clipped at 1:1", {5, 4}, {24, 0}, {0, 17}, {0, 0}, {1, 1}, kWhite, kWhite, {9, 7, 13, 5}},
    {"nearest, scaled", {3.3f, 2.7f}, {36.4f, 0}, {0, 28.7f}, {0, 0}, {1, 1}, kWhite, kWhite,
     {0, 0, 1 << 20, 1 << 20}, rt::TextureFilter::Nearest},
    {"nearest, rotated", {20, 2}, {20.78f, 12}, {-8.5f, 14.72f}, {0, 0}, {1, 1}, kWhite, kWhite,
     {0, 0, 1 << 20, 1 << 20}, rt::TextureFilter::Nearest},
    {"huge uv", {3, 3}, {30, 0}, {0, 30}, {-3e4f, 2e5f}, {5e4f, -1e6f}},
};

TEST(TriangleRasterizer, FastPathsGiveTheReferencePixels) {
    for (const QuadCase& c : kQuadCases) {
        rt::Texture tex(TestTexture(24, 17), c.filter);
        const rt::TexelExtents extents(tex.Pixels());
        Image ref = DrawQuad(c, tex, TriangleRasterizer::DrawReference);
        for (const rt::TexelExtents* e : {static_cast<const rt::TexelExtents*>(nullptr), &extents}) {
            Image fast = DrawQuad(c, tex, [e](Image& img, const RectInt& clip, const Vertex& a, const Vertex& b,
                                              const Vertex& v, const rt::Texture* t) {
                TriangleRasterizer::Draw(img, clip, a, b, v, t, e);
            });
            int diff = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < ref.Height(); ++y)
                for (int x = 0; x < ref.Width(); ++x)
                    if (fast.At(x, y) != ref.At(x, y) && diff++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(diff, 0) << c.what << (e ? " skipping clear texels" : "") << ": first at " << firstX << ","
                               << firstY;
        }
    }
}

TEST(TriangleRasterizer, VerticalGradientRowsGiveTheReferencePixels) {
    // Untextured quads whose colour changes only down the frame (the backdrop), and one that
    // changes across it, which must keep to the per-pixel path.
    struct Case {
        const char* what;
        glm::vec2 p0, p1;  // top-left and bottom-right
        uint32_t top, bottom;
        RectInt clip;
        bool acrossToo = false;
    };
    const Case cases[] = {
        {"opaque, whole pixels", {0, 0}, {64, 48}, 0xFF204080u, 0xFFF0C010u, {0, 0, 64, 48}},
        {"translucent, fractional", {3.3f, 2.6f}, {50.7f, 41.2f}, 0x80402010u, 0x10080402u, {0, 0, 64, 48}},
        {"clipped band", {0, -10}, {64, 60}, 0xFF000000u, 0xFFFFFFFFu, {7, 13, 30, 9}},
        {"colour across too", {2, 2}, {60, 40}, 0xFF0000FFu, 0xFFFF0000u, {0, 0, 64, 48}, true},
    };
    for (const Case& c : cases) {
        Image fast(64, 48, 0xFF102030u), ref(64, 48, 0xFF102030u);
        const uint32_t br = c.acrossToo ? c.top : c.bottom;
        const Vertex bl = V(c.p0.x, c.p1.y, c.bottom), brv = V(c.p1.x, c.p1.y, br), tr = V(c.p1.x, c.p0.y, c.top),
                     tl = V(c.p0.x, c.p0.y, c.top);
        TriangleRasterizer::DrawReference(ref, c.clip, bl, brv, tr, nullptr);
        TriangleRasterizer::DrawReference(ref, c.clip, bl, tr, tl, nullptr);
        TriangleRasterizer::Draw(fast, c.clip, bl, brv, tr, nullptr);
        TriangleRasterizer::Draw(fast, c.clip, bl, tr, tl, nullptr);
        int diff = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) diff += fast.At(x, y) != ref.At(x, y);
        EXPECT_EQ(diff, 0) << c.what;
        EXPECT_NE(ref.At(32, 20), 0xFF102030u) << c.what << ": nothing was drawn";
    }
}

TEST(TriangleRasterizer, RectangleDrawsWhatItsTwoTrianglesDraw) {
    // Drawn as a draw list has them: bottom left, bottom right, top right, top left (y down).
    int drawn = 0;
    for (const QuadCase& c : kQuadCases) {
        rt::Texture tex(TestTexture(24, 17), c.filter);
        const rt::TexelExtents extents(tex.Pixels());
        const glm::vec2 bl = c.origin + c.axisV, br = c.origin + c.axisU + c.axisV, tr = c.origin + c.axisU;
        const rt::Vertex v[4] = {{bl, {c.uv0.x, c.uv1.y}, c.color}, {br, c.uv1, c.color}, {tr, {c.uv1.x, c.uv0.y}, c.color},
                                 {c.origin, c.uv0, c.color}};
        Image two(64, 48, 0xFF203040u), one(64, 48, 0xFF203040u);
        TriangleRasterizer::Draw(two, c.clip, v[0], v[1], v[2], &tex, &extents);
        TriangleRasterizer::Draw(two, c.clip, v[0], v[2], v[3], &tex, &extents);
        if (!TriangleRasterizer::DrawRectangle(one, c.clip, v[0], v[1], v[2], v[3], &tex, &extents)) {
            EXPECT_TRUE(c.axisU.y != 0 || c.axisV.x != 0 || c.axisU.x < 0 || c.axisV.y < 0) << c.what << " was refused";
            continue;
        }
        ++drawn;
        int diff = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) diff += one.At(x, y) != two.At(x, y);
        EXPECT_EQ(diff, 0) << c.what;
    }
    EXPECT_GE(drawn, 12);
}

TEST(TriangleRasterizer, TexelExtentsBoundWhatIsNotClear) {
    Image img(6, 3, 0);
    img.Set(2, 0, 0x01000000u);  // alpha only
    img.Set(4, 0, 0x00000001u);  // colour without alpha still adds
    img.Set(0, 2, 0xFFFFFFFFu);
    img.Set(5, 2, 0xFFFFFFFFu);
    Image empty(3, 1, 0);
    rt::TexelExtents none(empty);
    EXPECT_GT(none.First(0), none.Last(0));
    img.Set(1, 1, 0xFF000000u);
    img.Set(4, 1, 0x80000000u);
    rt::TexelExtents e(img);
    EXPECT_EQ(e.First(0), 2);
    EXPECT_EQ(e.Last(0), 4);
    EXPECT_EQ(e.First(1), 1);
    EXPECT_EQ(e.Last(1), 4);
    EXPECT_EQ(e.First(2), 0);
    EXPECT_EQ(e.Last(2), 5);
}

// Straight-alpha-free float bilinear: texel centres at half-integers, clamped to the edge.
double FloatBilinear(const Image& img, double s, double t, int k) {
    s -= 0.5;
    t -= 0.5;
    int x = int(std::floor(s)), y = int(std::floor(t));
    double fx = s - x, fy = t - y;
    auto at = [&](int xi, int yi) {
        xi = std::clamp(xi, 0, img.Width() - 1);
        yi = std::clamp(yi, 0, img.Height() - 1);
        return double((img.At(xi, yi) >> (8 * k)) & 0xFF);
    };
    return (at(x, y) * (1 - fx) + at(x + 1, y) * fx) * (1 - fy) + (at(x, y + 1) * (1 - fx) + at(x + 1, y + 1) * fx) * fy;
}

TEST(TriangleRasterizer, ReferenceSamplingIsBilinearWithinRounding) {
    // Opaque texture and white tint over black: the frame shows the sample itself. 8-bit weights
    // and two truncating lerps stay within 3 of exact bilinear; a wrong texel or a half-texel
    // shift is off by far more on this texture.
    Image texImg = TestTexture(24, 17);
    for (int y = 0; y < texImg.Height(); ++y)
        for (int x = 0; x < texImg.Width(); ++x) texImg.Set(x, y, texImg.At(x, y) | 0xFF000000u);
    rt::Texture tex(texImg.Clone());
    for (const QuadCase& c : kQuadCases) {
        if (c.filter != rt::TextureFilter::Linear || c.color != kWhite || c.colorOther != kWhite || c.uv0.x < -10) continue;
        Image img(64, 48, 0xFF000000u);
        glm::vec2 p[4] = {c.origin, c.origin + c.axisU, c.origin + c.axisU + c.axisV, c.origin + c.axisV};
        glm::vec2 uv[4] = {c.uv0, {c.uv1.x, c.uv0.y}, c.uv1, {c.uv0.x, c.uv1.y}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {p[i], uv[i], kWhite};
        TriangleRasterizer::DrawReference(img, c.clip, v[0], v[1], v[2], &tex);
        TriangleRasterizer::DrawReference(img, c.clip, v[0], v[2], v[3], &tex);
        // Pixel centre back to texture coordinates through the quad's affine map.
        glm::vec2 u = c.axisU, w = c.axisV;
        double det = double(u.x) * w.y - double(u.y) * w.x;
        int checked = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                double dx = x + 0.5 - c.origin.x, dy = y + 0.5 - c.origin.y;
                double a = (dx * w.y - dy * w.x) / det, b = (u.x * dy - u.y * dx) / det;
                // Skip centres within a hair of the outline, where coverage is the fill rule's call.
                if (a < 0.01 || a > 0.99 || b < 0.01 || b > 0.99) continue;
                if (!(x >= c.clip.x && x < c.clip.XMax() && y >= c.clip.y && y < c.clip.YMax())) continue;
                double s = (c.uv0.x + a * (c.uv1.x - c.uv0.x)) * tex.Width();
                double t = (c.uv0.y + b * (c.uv1.y - c.uv0.y)) * tex.Height();
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(double((img.At(x, y) >> (8 * k)) & 0xFF), FloatBilinear(texImg, s, t, k), 3.0)
                        << c.what << " at " << x << "," << y << " channel " << k;
                ++checked;
            }
        EXPECT_GT(checked, 20) << c.what;
    }
}

}  // namespace

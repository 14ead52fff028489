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

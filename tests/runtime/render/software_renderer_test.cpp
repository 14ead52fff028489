/*
 * Draws small scenes on the CPU and compares the finished frame with pixel values worked out by
 * hand or by a simpler path. A test records shapes in a draw list, submits the list after
 * BeginFrame, then reads the frame. World coordinates have y pointing up while frame rows count
 * from the top, so many expected positions are flipped by the frame height. The later tests hold
 * the SIMD row functions to their scalar versions, several threads to one, and the camera's two
 * mappings to each other.
 */
#include "runtime/render/software_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <glm/mat3x3.hpp>

#include "runtime/render/draw_list.h"
#include "runtime/render/pixel_ops.h"
#include "runtime/render/texture.h"

namespace {

using namespace rt;

// Each argument must already lie in 0 to 255; a larger one would spill into the next channel.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }
uint32_t Ch(uint32_t p, int k) { return (p >> (8 * k)) & 0xFF; }

// A frame whose world units are its pixels, y up from the bottom-left corner.
struct Frame {
    explicit Frame(int w, int h, Color clear = Color::Black()) : renderer({w, h}), list({w, h}) {
        renderer.BeginFrame(clear);
    }
    // Submits what was recorded and then empties the list, so that a second call does not draw the
    // same shapes again, which would change translucent ones. Tests that read many pixels submit
    // once and use Frame() directly.
    uint32_t At(int x, int yFromTop) {
        renderer.Submit(list);
        list.Clear(renderer.OutputSize());
        return renderer.Frame().At(x, yFromTop);
    }
    SoftwareRenderer renderer;
    DrawList list;
};

TEST(SoftwareRenderer, PremultipliedBlendingAndNestedOpacity) {
    struct Case {
        float opacityA, opacityB;
        Color color;
        uint32_t expected;
    };
    // The clear colour is magenta. In the nested case the two opacities give 0.5 * 0.5 = 0.25, so
    // red and blue drop to 255 * 0.75 = 191 and green rises to 255 * 0.25 = 64.
    const Case cases[] = {
        {1, 1, Color{1, 0, 0, 1}, Rgba(255, 0, 0, 255)},            // opaque red covers
        {1, 1, Color{1, 0, 0, 0.5f}, Rgba(255, 0, 128, 255)},       // half red over magenta
        {0.5f, 1, Color{1, 0, 0, 1}, Rgba(255, 0, 128, 255)},       // opacity acts like alpha
        {0.5f, 0.5f, Color{0, 1, 0, 1}, Rgba(191, 64, 191, 255)},   // nested groups multiply
        {0, 1, Color{0, 1, 0, 1}, Rgba(255, 0, 255, 255)},          // invisible group draws nothing
    };
    for (const Case& c : cases) {
        // A new frame for each case keeps the pushed opacities, which are not popped, from
        // reaching the next case.
        Frame f(4, 4, Color{1, 0, 1, 1});
        f.list.PushOpacity(c.opacityA);
        f.list.PushOpacity(c.opacityB);
        f.list.AddRect({0, 0, 4, 4}, c.color);
        uint32_t got = f.At(1, 1);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(Ch(got, k)), double(Ch(c.expected, k)), 1.0) << k;
    }
}

TEST(SoftwareRenderer, DrawOrderIsSubmissionOrder) {
    Frame f(4, 4);
    f.list.AddRect({0, 0, 4, 4}, Color{1, 0, 0, 1});
    // Covers only columns 0 and 1, so pixel 0 shows the later blue and pixel 3 still shows the
    // earlier red.
    f.list.AddRect({0, 0, 2, 4}, Color{0, 0, 1, 1});
    f.renderer.Submit(f.list);
    EXPECT_EQ(f.renderer.Frame().At(0, 0), Rgba(0, 0, 255, 255));
    EXPECT_EQ(f.renderer.Frame().At(3, 0), Rgba(255, 0, 0, 255));
}

TEST(SoftwareRenderer, NestedClipsIntersectAndPop) {
    Frame f(10, 10);
    f.list.PushClip({2, 2, 6, 6});        // world y up: pixels x 2..7, y 2..7
    f.list.PushClip({0, 0, 4, 4});        // ∩ → x 2..3, rows 6..7 from the top
    f.list.AddRect({0, 0, 10, 10}, Color::White());
    f.list.PopClip();
    f.list.PopClip();
    f.list.AddRect({9, 9, 1, 1}, Color::White());  // after popping, the whole frame again
    f.renderer.Submit(f.list);
    int lit = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool on = f.renderer.Frame().At(x, y) == 0xFFFFFFFFu;
            // The two clips share world x 2 to 4 and y 2 to 4. In a frame 10 high that y range
            // becomes rows 10 - 4 = 6 up to, but not including, 10 - 2 = 8. The rectangle at world
            // (9, 9) lands in row 0.
            bool want = (x >= 2 && x < 4 && y >= 6 && y < 8) || (x == 9 && y == 0);
            EXPECT_EQ(on, want) << x << "," << y;
            lit += on;
        }
    // Four pixels from the clipped rectangle plus the single one drawn after both pops.
    EXPECT_EQ(lit, 5);
}

TEST(SoftwareRenderer, BatchesByTextureAndClip) {
    DrawList list({8, 8});
    auto tex = Texture::Create(Image(2, 2, 0xFFFFFFFFu));
    list.AddRect({0, 0, 1, 1}, Color::White());
    list.AddSprite(Sprite::White(), {1, 1, 1, 1}, Color::White());  // white sprite = plain colour
    list.AddSprite(Sprite::FromTexture(tex), {2, 2, 1, 1}, Color::White());
    list.AddSprite(Sprite::FromTexture(tex), {3, 3, 1, 1}, Color::White());
    list.PushClip({0, 0, 4, 4});
    list.AddSprite(Sprite::FromTexture(tex), {3, 3, 1, 1}, Color::White());
    // Neighbouring quads share a command while texture and clip stay the same. The plain rectangle
    // and the white sprite form the first, the two textured sprites the second, and the new clip
    // starts the third although the texture has not changed.
    ASSERT_EQ(list.Commands().size(), 3u);
    // Two quads of two triangles each, at three indices per triangle.
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].texture.get(), tex.get());
    // Command clips are in pixels from the top: world y 0 to 4 in a list 8 high starts at row 8 -
    // 4 = 4.
    EXPECT_EQ(list.Commands()[2].clip, (RectInt{0, 4, 4, 4}));
}

Image Checker() {
    // 4×2 texture: distinct opaque texels.
    Image img(4, 2);
    // Red tells the columns apart (20, 60, 100, 140) and green the rows (30, 130), so a texel read
    // from the wrong place shows up in the colour.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) img.Set(x, y, Rgba(40 * x + 20, 100 * y + 30, 7, 255));
    return img;
}

TEST(SoftwareRenderer, TextureAtOneToOneCopiesTexelsExactly) {
    // At whole-pixel positions each pixel centre falls on a texel centre, so linear filtering has
    // nothing to mix and must agree with nearest.
    for (auto filter : {TextureFilter::Linear, TextureFilter::Nearest}) {
        Frame f(8, 8);
        auto tex = Texture::Create(Checker(), filter);
        f.list.AddSprite(Sprite::FromTexture(tex), {3, 5, 4, 2}, Color::White());  // top-left pixel (3, 1)
        f.renderer.Submit(f.list);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(f.renderer.Frame().At(3 + x, 1 + y), tex->Pixels().At(x, y));
        // The pixels just left and right of the sprite must keep the clear colour; the quad covers
        // columns 3 to 6 only.
        EXPECT_EQ(f.renderer.Frame().At(2, 1), Rgba(0, 0, 0, 255));
        EXPECT_EQ(f.renderer.Frame().At(7, 1), Rgba(0, 0, 0, 255));
    }
}

TEST(SoftwareRenderer, HalfPixelOffsetSamplesBilinearlyAndClampsAtEdges) {
    Frame f(8, 8);
    auto tex = Texture::Create(Checker());
    // Only x is off the grid. The rows still line up with the texels, so the red values below come
    // from horizontal mixing alone.
    f.list.AddSprite(Sprite::FromTexture(tex), {2.5f, 5, 4, 2}, Color::White());
    f.renderer.Submit(f.list);
    const Image& frame = f.renderer.Frame();
    // The quad spans x 2.5..6.5: centre 2.5 lies on its left edge and belongs to it, 6.5 on its
    // right edge and does not. Pixel 3 samples halfway between texels 0 and 1, pixel 5 between
    // 2 and 3, pixel 2 left of texel 0's centre, clamped to it.
    EXPECT_NEAR(double(Ch(frame.At(3, 1), 0)), (20 + 60) / 2.0, 1.0);
    EXPECT_NEAR(double(Ch(frame.At(5, 1), 0)), (100 + 140) / 2.0, 1.0);
    EXPECT_EQ(Ch(frame.At(2, 1), 0), 20u);
    EXPECT_EQ(frame.At(6, 1), Rgba(0, 0, 0, 255));
}

TEST(SoftwareRenderer, TintMultipliesTexture) {
    Frame f(4, 2);
    auto tex = Texture::Create(Checker());
    f.list.AddSprite(Sprite::FromTexture(tex), {0, 0, 4, 2}, Color{1, 0.5f, 0, 1});
    f.renderer.Submit(f.list);
    // Texel (1, 1) is (60, 130, 7). The tint keeps red at 60, halves green to 65 and removes blue.
    uint32_t p = f.renderer.Frame().At(1, 1), t = tex->Pixels().At(1, 1);
    EXPECT_EQ(Ch(p, 0), Ch(t, 0));
    EXPECT_NEAR(double(Ch(p, 1)), Ch(t, 1) / 2.0, 1.0);
    EXPECT_EQ(Ch(p, 2), 0u);
}

TEST(SoftwareRenderer, SlicedSpriteKeepsCornersAndStretchesCentre) {
    // 6×6 texture, border 2 on every side: corners red/green/blue/white, edges and centre grey.
    Image img(6, 6, Rgba(100, 100, 100, 255));
    auto corner = [&](int x0, int y0, uint32_t c) {
        for (int y = y0; y < y0 + 2; ++y)
            for (int x = x0; x < x0 + 2; ++x) img.Set(x, y, c);
    };
    corner(0, 0, Rgba(255, 0, 0, 255));
    corner(4, 0, Rgba(0, 255, 0, 255));
    corner(0, 4, Rgba(0, 0, 255, 255));
    corner(4, 4, Rgba(255, 255, 255, 255));
    // The four border widths are in texels and cut the texture into nine parts; the corners keep
    // their size while the rest stretches.
    Sprite sprite = Sprite::FromTexture(Texture::Create(std::move(img)), {2, 2, 2, 2});
    Frame f(20, 10);
    f.list.AddSlicedSprite(sprite, {0, 0, 20, 10}, Color::White());
    f.renderer.Submit(f.list);
    const Image& fr = f.renderer.Frame();
    // With 2-pixel corners in a 20 by 10 frame, columns 0 to 1 and 18 to 19 and rows 0 to 1 and 8
    // to 9 hold the corner colours. Pixel (10, 5) is in the stretched grey centre.
    EXPECT_EQ(fr.At(0, 0), Rgba(255, 0, 0, 255));
    EXPECT_EQ(fr.At(1, 1), Rgba(255, 0, 0, 255));
    EXPECT_EQ(fr.At(19, 0), Rgba(0, 255, 0, 255));
    EXPECT_EQ(fr.At(0, 9), Rgba(0, 0, 255, 255));
    EXPECT_EQ(fr.At(18, 8), Rgba(255, 255, 255, 255));
    EXPECT_EQ(fr.At(10, 5), Rgba(100, 100, 100, 255));
    // Too small for its borders: the borders shrink, still one of each corner.
    Frame g(2, 2);
    // The borders ask for 2 + 2 pixels in a space of 2, so each is reduced to 1 and the four
    // pixels are the four corners.
    g.list.AddSlicedSprite(sprite, {0, 0, 2, 2}, Color::White());
    g.renderer.Submit(g.list);
    EXPECT_EQ(Ch(g.renderer.Frame().At(0, 0), 0), 255u);
    EXPECT_EQ(Ch(g.renderer.Frame().At(1, 1), 3), 255u);
    // The grey centre would give 100 here and the red or green corner 0.
    EXPECT_EQ(Ch(g.renderer.Frame().At(1, 1), 2), 255u);
}

TEST(SoftwareRenderer, CaptureIsRgbOfTheClippedRectangle) {
    Frame f(4, 4, Color::FromHex(0x102030));
    f.list.AddRect({0, 3, 1, 1}, Color::FromHex(0xA0B0C0));  // top-left pixel
    f.renderer.Submit(f.list);
    // The rectangle is in pixels from the top and is cut to the frame: x and y from -2 to 2 leave
    // 0 to 2, hence a 2 by 2 result whose first pixel is the frame's top-left one.
    auto cap = f.renderer.Capture({-2, -2, 4, 4});
    ASSERT_TRUE(cap);
    ASSERT_EQ(cap->width, 2);
    ASSERT_EQ(cap->height, 2);
    EXPECT_EQ(cap->At(0, 0)[0], 0xA0);
    EXPECT_EQ(cap->At(0, 0)[1], 0xB0);
    EXPECT_EQ(cap->At(0, 0)[2], 0xC0);
    EXPECT_EQ(cap->At(1, 1)[2], 0x30);
    // Nothing of this rectangle lies inside the frame, so there is no image to return.
    EXPECT_FALSE(f.renderer.Capture({10, 10, 2, 2}));
}

TEST(SoftwareRenderer, SimdRowsMatchScalarBlend) {
    // Every alpha class in one row: transparent, opaque and partial runs of 4, then of 8 (the
    // widest SIMD tests eight at once), and a tail.
    std::vector<uint32_t> src, dst, want;
    // 77 pixels: six runs of 4, six runs of 8, then 5 more. The total is not a multiple of 4 or 8,
    // so a row function must also finish a remainder smaller than its vector width.
    for (uint32_t i = 0; i < 24 + 48 + 5; ++i) {
        uint32_t run = i < 24 ? (i / 4) % 3 : ((i - 24) / 8) % 3;
        uint32_t a = run == 0 ? 0 : run == 1 ? 255 : 37 * i % 256;
        // Since i % 5 is at most 4, c never exceeds a. The other channels are a / 2 and a, so
        // every source pixel is valid premultiplied colour.
        uint32_t c = a * (i % 5) / 4;
        src.push_back(Rgba(c, a / 2, a, a));
        dst.push_back(Rgba(200, 17 * i % 256, 90, 255));
    }
    uint32_t tint = Rgba(128, 255, 64, 200);
    for (int pass = 0; pass < 3; ++pass) {
        // The row functions blend in place, so each pass starts from a new copy of the background.
        std::vector<uint32_t> d = dst;
        want = dst;
        for (size_t i = 0; i < src.size(); ++i) {
            if (pass == 0) want[i] = pixel_ops::Over(src[i], dst[i]);
            if (pass == 1) want[i] = pixel_ops::Over(pixel_ops::Modulate(src[i], tint), dst[i]);
            if (pass == 2) want[i] = pixel_ops::Over(tint, dst[i]);
        }
        if (pass == 0) pixel_ops::OverRow(d.data(), src.data(), int(src.size()));
        if (pass == 1) pixel_ops::OverRowTinted(d.data(), src.data(), int(src.size()), tint);
        if (pass == 2) pixel_ops::OverSolid(d.data(), int(src.size()), tint);
        // The match must be exact; a rounding difference of 1 between the vector and scalar paths
        // fails.
        EXPECT_EQ(d, want) << "pass " << pass;
    }
}

TEST(SoftwareRenderer, BandsOnThreadsDrawTheSamePicture) {
    // Sprites scaled, rotated, translucent and clipped, crossing band edges; a frame tall enough
    // for several bands.
    Image art(13, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            uint32_t a = (x + y) % 4 == 0 ? 0 : (x * y) % 3 == 0 ? 120 : 255;
            // Scaling each channel by a / 255 keeps it at or below alpha, as premultiplied
            // blending expects.
            art.Set(x, y, Rgba((x * 40) % 256 * a / 255, (y * 60) % 256 * a / 255, 90 * a / 255, a));
        }
    auto tex = Texture::Create(std::move(art));
    auto draw = [&](SoftwareRenderer& r) {
        DrawList list({240, 320});
        list.AddRect({0, 0, 240, 320}, Color::FromHex(0x203040));
        for (int i = 0; i < 150; ++i) {
            float angle = float(i % 7) * 0.4f, scale = 0.5f + float(i % 5) * 0.35f;
            glm::mat3 m(1.0f);
            // glm matrices are indexed by column: the first two columns are the rotated and scaled
            // x and y axes, the third is the translation. Its 0.3 and 0.6 fractions keep these
            // sprites off the pixel grid.
            m[0] = {std::cos(angle) * scale, std::sin(angle) * scale, 0};
            m[1] = {-std::sin(angle) * scale, std::cos(angle) * scale, 0};
            m[2] = {float(i * 37 % 230) + 0.3f, float(i * 53 % 310) + 0.6f, 1};
            list.SetTransform(i % 3 == 0 ? glm::mat3(1.0f) : m);
            if (i % 11 == 0) list.PushClip({float(i % 200), float(i % 280), 40, 30});
            // The 13 by 11 art is drawn at twice its size before the transform, and every fourth
            // sprite is half transparent, which makes the result depend on draw order within a
            // band.
            list.AddSprite(Sprite::FromTexture(tex), {0, 0, 26, 22}, Color{1, 0.8f, 0.6f, i % 4 ? 1.0f : 0.5f});
            if (i % 11 == 0) list.PopClip();
        }
        r.BeginFrame(Color::Black());
        r.Submit(list);
    };
    // Same size and same draw calls; only the thread count differs.
    SoftwareRenderer one({240, 320}, 1), three({240, 320}, 3);
    draw(one);
    draw(three);
    ASSERT_EQ(three.Threads(), 3);
    int differing = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) differing += one.Frame().At(x, y) != three.Frame().At(x, y);
    // Exact equality: a band that rounded, clipped or ordered its sprites differently would change
    // at least one pixel.
    EXPECT_EQ(differing, 0);
    // Something was drawn beyond the background, or the comparison proves nothing.
    int lit = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) lit += one.Frame().At(x, y) != one.Frame().At(0, 319);
    EXPECT_GT(lit, 240 * 320 / 4);
}

TEST(SoftwareRenderer, ClearShowsWhereTheFirstListLeavesGaps) {
    // The clear is left out under an opaque cover of the frame; anything less must still show it
    // and never the last frame's pixels.
    const Color clear = Color{0, 0, 1, 1};
    const uint32_t clearPx = PackPremultiplied(clear), red = Rgba(255, 0, 0, 255);
    struct Case {
        const char* what;
        std::vector<glm::vec2> corners;  // two triangles, y up in world = pixels from the bottom
        float alpha;
        int cx, cy;  // pixel to look at (from the top)
        uint32_t expected;
    };
    const std::vector<glm::vec2> whole = {{0, 0}, {8, 0}, {8, 6}, {0, 0}, {8, 6}, {0, 6}};
    // The overlapping triangles have an area of 24 each, and 24 + 24 equals the 8 * 6 frame, so
    // adding up areas would wrongly pass them as a full cover. At the centre of pixel (4, 0),
    // world (4.5, 5.5), their upper edges reach only about 3.4 and 2.6.
    const Case cases[] = {
        {"opaque cover", whole, 1, 3, 3, red},
        {"translucent cover", whole, 0.5f, 3, 3, Rgba(128, 0, 128, 255)},
        {"one pixel short", {{0, 0}, {8, 0}, {8, 5}, {0, 0}, {8, 5}, {0, 5}}, 1, 3, 0, clearPx},
        {"triangles overlap", {{0, 0}, {8, 0}, {8, 6}, {0, 0}, {8, 0}, {0, 6}}, 1, 4, 0, clearPx},  // gap at the top middle
        {"bigger than the frame", {{-2, -2}, {9, -2}, {9, 7}, {-2, -2}, {9, 7}, {-2, 7}}, 1, 7, 5, red},
    };
    for (const Case& c : cases) {
        SoftwareRenderer r({8, 6}, 1);
        r.BeginFrame(Color{0, 1, 0, 1});  // last frame: green
        // With an empty list the first frame ends up entirely green, a colour absent from every
        // expected value, so leftover pixels cannot pass for the clear or the mesh.
        r.Submit(DrawList({8, 6}));
        r.EndFrame();
        r.BeginFrame(clear);
        DrawList list({8, 6});
        // Vertices carry packed premultiplied colour, so the alpha is worked in here rather than
        // left to the draw list.
        uint32_t color = PackPremultiplied(Color{1, 0, 0, c.alpha});
        std::vector<Vertex> vs;
        for (glm::vec2 p : c.corners) vs.push_back({p, {0, 0}, color});
        std::vector<uint32_t> idx = {0, 1, 2, 3, 4, 5};
        list.AddMesh(nullptr, vs, idx);
        r.Submit(list);
        uint32_t got = r.Frame().At(c.cx, c.cy);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(Ch(got, k)), double(Ch(c.expected, k)), 1.0) << c.what << " channel " << k;
    }
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    // The second argument is half the view height, which gives 960 / 10 = 96 pixels per unit and a
    // width of 540 / 96 = 5.625 units.
    Camera cam({10, 20}, 5, {540, 960});  // 10 units tall, 96 px per unit
    EXPECT_FLOAT_EQ(cam.Aspect(), 540.0f / 960.0f);
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), 96);
    EXPECT_FLOAT_EQ(cam.ViewSize().x, 5.625f);
    struct Case {
        glm::vec2 world, screen;
    };
    // The camera position maps to the screen centre. World (11, 21) is one unit right and up, so x
    // becomes 270 + 96 = 366 and y becomes 480 - 96 = 384, since screen y grows downwards.
    const Case cases[] = {{{10, 20}, {270, 480}}, {{10, 25}, {270, 0}}, {{10 - 2.8125f, 15}, {0, 960}}, {{11, 21}, {366, 384}}};
    for (const Case& c : cases) {
        glm::vec2 s = cam.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        glm::vec2 w = cam.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
    }
    // The screen rectangle starts at the world rectangle's upper edge: y = 21 maps to row 384, and
    // one unit is 96 pixels.
    EXPECT_EQ(cam.WorldToScreenRect({10, 20, 1, 1}), (RectInt{270, 384, 96, 96}));
}

}  // namespace

/*
 * Lays out text with real fonts and checks line breaking, alignment, glyph reuse, warnings and the
 * pixels that are finally drawn. Most tests share one engine whose fonts are loaded on first use,
 * so its glyph cache carries over from test to test and counts only make sense relative to an
 * earlier reading. Layout takes a style and a box and returns glyphs, lines, bounds and any
 * missing characters; a draw list then turns that into quads. The last test goes below the engine
 * to a single font and its limited set of open sizes.
 */
#include "runtime/render/text_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/render/draw_list.h"
#include "runtime/render/software_renderer.h"
#include "support/log_capture.h"

namespace {

using namespace rt;

// The static locals load the fonts once per process, but the expectation runs on each call, so a
// failed load is reported in every test that uses the engine.
TextEngine& Engine() {
    static TextEngine engine;
    static bool loaded = engine.LoadDefaultFonts({std::string(COMBYX_BINARY_DIR) + "/generated/Resources"});
    EXPECT_TRUE(loaded);
    return engine;
}

TEST(TextEngine, LatinCyrillicAndHangulAllHaveGlyphs) {
    testing_support::LogCapture log;
    TextStyle style;
    style.size = 32;
    for (const char8_t* s : {u8"Hello", u8"Привет", u8"게임 시작", u8"Ça coûte 5 €", u8"Größe ñ œ"}) {
        TextLayout t = Engine().Layout(s, style, {0, 0, 1000, 100});
        // The cast is needed because C++20 deletes the stream operator for char8_t strings.
        EXPECT_TRUE(t.missing.empty()) << reinterpret_cast<const char*>(s);
        EXPECT_FALSE(t.glyphs.empty());
    }
    EXPECT_FALSE(log.Contains("Missing glyph"));
    // Hangul comes from the second face of the chain, not the first.
    TextLayout mixed = Engine().Layout(u8"A가", style, {0, 0, 1000, 100});
    // Stops the test before the indexing below if either character produced no glyph.
    ASSERT_EQ(mixed.glyphs.size(), 2u);
    EXPECT_EQ(mixed.glyphs[0].page, mixed.glyphs[1].page);  // one atlas
}

TEST(TextEngine, MissingGlyphAndOverflowAreWarnings) {
    testing_support::LogCapture log;
    TextStyle style;
    style.size = 32;
    // Without wrapping, a long line cannot be broken to fit, so the narrow box further down has to
    // overflow.
    style.wrap = false;
    TextLayout t = Engine().Layout(u8"ok \U0001F600", style, {0, 0, 1000, 100});
    ASSERT_EQ(t.missing.size(), 1u);
    EXPECT_EQ(t.missing[0], U'\U0001F600');
    EXPECT_TRUE(log.Contains("Missing glyph U+1F600"));
    EXPECT_FALSE(t.overflows);
    TextLayout wide = Engine().Layout(u8"far too long for the box", style, {0, 0, 60, 100});
    EXPECT_TRUE(wide.overflows);
    EXPECT_TRUE(log.Contains("overflows"));
    // Both problems are recoverable: the layout is still returned, and nothing may reach the error
    // channel.
    for (auto& l : log.Lines()) EXPECT_EQ(l.channel, LogChannel::Warning);
}

TEST(TextEngine, WrapsAtSpacesAndAligns) {
    TextStyle style;
    style.size = 20;
    const Rect box{10, 0, 200, 300};
    TextLayout one = Engine().Layout(u8"alpha beta gamma delta epsilon zeta eta theta", style, box);
    ASSERT_GT(one.lines.size(), 1u);
    EXPECT_FALSE(one.overflows);
    for (auto& line : one.lines) EXPECT_LE(line.width, box.width);
    // Lines keep their words whole: every line but the last begins where a word begins.
    for (size_t i = 1; i < one.glyphs.size(); ++i)
        if (one.glyphs[i].line != one.glyphs[i - 1].line) {
            // The space at which a line breaks must not be left as the last glyph of the line
            // above.
            EXPECT_NE(one.glyphs[i - 1].codepoint, U' ');
        }
    // Baselines go down by the line height; spacing scales it.
    float gap = one.lines[0].baseline - one.lines[1].baseline;
    style.lineSpacing = 1.5f;
    TextLayout spaced = Engine().Layout(u8"alpha beta gamma delta epsilon zeta eta theta", style, box);
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, gap * 1.5f, 1.0f);
    // A word longer than the box breaks inside the word rather than overflowing.
    TextLayout word = Engine().Layout(u8"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", style, {0, 0, 100, 500});
    EXPECT_GT(word.lines.size(), 1u);
    EXPECT_FALSE(word.overflows);

    style.wrap = false;
    style.verticalAlign = TextVerticalAlign::Middle;
    for (auto align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        style.align = align;
        TextLayout t = Engine().Layout(u8"Mid", style, box);
        // Both values are the free space between the text and the box sides. The box starts at x =
        // 10, so a layout that ignored the box origin would show up here.
        float left = t.bounds.x - box.x, right = box.XMax() - t.bounds.XMax();
        if (align == TextAlign::Left) {
            EXPECT_NEAR(left, 0, 0.5f);
        }
        if (align == TextAlign::Center) {
            EXPECT_NEAR(left, right, 1.0f);
        }
        if (align == TextAlign::Right) {
            EXPECT_NEAR(right, 0, 0.5f);
        }
        EXPECT_NEAR(t.bounds.Center().y, box.Center().y, 1.0f);
    }
}

TEST(TextEngine, GlyphsAreRasterisedOnceAndScaleWithPixelsPerUnit) {
    TextStyle style;
    style.size = 24;
    Engine().Layout(u8"cache me", style, {0, 0, 500, 50});
    // Taken after the first layout, because earlier tests may already have filled the shared
    // cache. Repeating the same text and style must then add nothing.
    size_t before = Engine().RasterisedGlyphs();
    Engine().Layout(u8"cache me", style, {0, 0, 500, 50});
    EXPECT_EQ(Engine().RasterisedGlyphs(), before);
    // Same text at 2 pixels per unit: new glyphs twice the pixel size, same local size.
    TextLayout a = Engine().Layout(u8"H", style, {0, 0, 500, 50}, 1);
    TextLayout b = Engine().Layout(u8"H", style, {0, 0, 500, 50}, 2);
    EXPECT_GT(Engine().RasterisedGlyphs(), before);
    ASSERT_EQ(a.glyphs.size(), 1u);
    ASSERT_EQ(b.glyphs.size(), 1u);
    // Local rectangles are in layout units, so the finer raster must not double the height; the
    // tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(a.glyphs[0].local.height, b.glyphs[0].local.height, 1.0f);
}

TEST(TextEngine, DrawnTextLandsInsideItsBoxInTheColourGiven) {
    TextStyle style;
    style.size = 30;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    SoftwareRenderer r({200, 100});
    DrawList list({200, 100});
    r.BeginFrame(Color::White());
    list.AddText(Engine().Layout(u8"Жук 곳", style, {30, 25, 140, 50}), Color{1, 0, 0, 1});
    r.Submit(list);
    int ink = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t p = r.Frame().At(x, y);
            if (p == 0xFFFFFFFFu) continue;
            ++ink;
            // The box spans y 25 to 75 in a frame 100 high, so its limits are the same whether
            // counted from the top or the bottom.
            EXPECT_TRUE(x >= 30 && x < 170 && y >= 25 && y < 75) << x << "," << y;
            // Red over white keeps red at 255, while green and blue both fall by the glyph's
            // coverage, also on the soft edges.
            EXPECT_EQ(p & 0xFF, 0xFFu);                 // red stays full
            EXPECT_EQ((p >> 8) & 0xFF, (p >> 16) & 0xFF);  // green and blue fade together
        }
    // Without this, a blank frame would pass, since the loop skips white pixels.
    EXPECT_GT(ink, 200);
}

TEST(TextEngine, NoFontsLogsAnErrorAndDrawsNothing) {
    testing_support::LogCapture log;
    // A separate engine, because the shared one already has its fonts.
    TextEngine empty;
    EXPECT_FALSE(empty.LoadDefaultFonts({"no/such/root"}));
    EXPECT_TRUE(log.Contains("Comfortaa-Bold.ttf"));
    EXPECT_TRUE(empty.Layout(u8"hi", TextStyle{}, {0, 0, 100, 100}).glyphs.empty());
    EXPECT_TRUE(log.Contains("No font"));
}

}  // namespace

namespace {

// Every size of a font that text was scaled through stays usable while few stay open.
TEST(Font, SizesClosedForNewOnesMeasureAndDrawTheSameWhenOpenedAgain) {
    auto font = Font::Load(std::string(COMBYX_BINARY_DIR) + "/generated/Resources/Fonts/Comfortaa-Bold.ttf");
    ASSERT_TRUE(font);
    struct Seen {
        Font::LineMetrics metrics;
        int advance;
        std::vector<uint32_t> pixels;
    };
    auto look = [&](int px) {
        auto glyph = font->Render(U'g', px);
        EXPECT_TRUE(glyph && !glyph->image.Empty()) << px;
        // The pixels are copied out, so the first result can still be compared after the font has
        // closed and reopened sizes.
        std::vector<uint32_t> pixels(glyph->image.Data(), glyph->image.Data() + glyph->image.Width() * glyph->image.Height());
        return Seen{font->Metrics(px), font->Advance(U'g', px), std::move(pixels)};
    };
    const Seen first = look(20);
    // Passes 39 other sizes through the font between the two looks at size 20, checking the limit
    // after each one.
    for (int px = 21; px < 60; ++px) {
        look(px);
        EXPECT_LE(font->OpenSizes(), Font::kOpenSizes);
    }
    const Seen again = look(20);
    EXPECT_EQ(again.metrics.ascent, first.metrics.ascent);
    EXPECT_EQ(again.metrics.height, first.metrics.height);
    EXPECT_EQ(again.advance, first.advance);
    // Compared byte for byte: a size that was opened again must give the same bitmap, not just a
    // similar one.
    EXPECT_EQ(again.pixels, first.pixels);
    EXPECT_TRUE(font->HasGlyph(U'g'));
}

}  // namespace

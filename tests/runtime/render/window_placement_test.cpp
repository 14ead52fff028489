/*
 * Checks the choice of a window rectangle from the usable screen area, a preferred size and, if
 * there is one, a saved rectangle. A saved place that still makes sense wins; otherwise a centred
 * 9:16 window is worked out afresh. Format and Parse carry the rectangle through text between
 * runs.
 */
#include "runtime/render/window_placement.h"

#include <gtest/gtest.h>

namespace {
using rt::RectInt;
using rt::WindowPlacement;

TEST(WindowPlacement, FirstWindowIsAPhoneShapeWithinNinetyPercent) {
    struct Case {
        const char* what;
        RectInt usable;
        RectInt expected;
    };
    // Expected places are centred in the usable area, its offset included: in the first row x =
    // (1366 - 374) / 2 = 496 and y = 27 + (741 - 666) / 2 = 64.
    const Case cases[] = {
        // 0.9 × 741 = 666 rows, 374 columns: the 540 × 960 default would be cut off.
        {"768 px tall laptop, panel on top", {0, 27, 1366, 741}, {496, 64, 374, 666}},
        {"tall enough for the preferred size", {0, 0, 1920, 1080 + 200}, {690, 160, 540, 960}},
        {"narrow portrait area bounds the width", {0, 0, 400, 2000}, {20, 680, 360, 640}},
    };
    for (const Case& c : cases) {
        const RectInt r = WindowPlacement::Choose(c.usable, {540, 960}, std::nullopt);
        EXPECT_EQ(r, c.expected) << c.what << ": " << WindowPlacement::Format(r);
        EXPECT_LE(r.height, c.usable.height * 0.9f) << c.what;
        EXPECT_LE(r.width, c.usable.width * 0.9f) << c.what;
        EXPECT_NEAR(float(r.width) / float(r.height), 9.0f / 16.0f, 0.005f) << c.what;
    }
}

TEST(WindowPlacement, RemembersAPlaceThatStillFits) {
    // This area ends at x = 1366 and y = 27 + 741 = 768, so a 400 × 600 window can start no
    // further than 966, 168.
    const RectInt usable{0, 27, 1366, 741};
    EXPECT_EQ(WindowPlacement::Choose(usable, {540, 960}, RectInt{100, 50, 400, 600}), (RectInt{100, 50, 400, 600}));
    // Hanging over the right and bottom edges: moved back in, size kept.
    EXPECT_EQ(WindowPlacement::Choose(usable, {540, 960}, RectInt{1200, 500, 400, 600}), (RectInt{966, 168, 400, 600}));
    // Bigger than this display (saved on another one), or degenerate: a fresh first window.
    const RectInt fresh = WindowPlacement::Choose(usable, {540, 960}, std::nullopt);
    EXPECT_EQ(WindowPlacement::Choose(usable, {540, 960}, RectInt{0, 0, 1080, 1920}), fresh);
    EXPECT_EQ(WindowPlacement::Choose(usable, {540, 960}, RectInt{0, 0, 20, 30}), fresh);
}

TEST(WindowPlacement, TextRoundTripsAndRejectsJunk) {
    // A negative x must survive the text.
    const RectInt r{-1200, 40, 500, 888};
    EXPECT_EQ(WindowPlacement::Parse(WindowPlacement::Format(r)), r);
    for (const char* bad : {"", "1 2 3", "a b c d", "0 0 0 100", "0 0 100 -5"})
        EXPECT_FALSE(WindowPlacement::Parse(bad)) << bad;
}

}  // namespace

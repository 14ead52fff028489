/*
 * Adds glyph images of many sizes to an atlas with 64-texel pages and checks where each lands.
 * Every new slot is tested against its page's border, its pixels and the earlier slots on the same
 * page.
 */
#include "runtime/render/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::GlyphAtlas;
using rt::Image;
using rt::RectInt;

// Touching counts as overlap: if a ends at x = 11, b may start at 12 but not at 11.
bool Overlap(const RectInt& a, const RectInt& b) {
    // With the texel of space each keeps around it.
    return a.x - 1 < b.XMax() && b.x - 1 < a.XMax() && a.y - 1 < b.YMax() && b.y - 1 < a.YMax();
}

TEST(GlyphAtlas, PacksGlyphsApartAndGivesOneBiggerThanAPageItsOwn) {
    GlyphAtlas atlas(64);
    std::vector<GlyphAtlas::Slot> slots;
    const int sizes[][2] = {{10, 12}, {30, 8}, {25, 20}, {14, 14}, {40, 30}, {9, 9}, {200, 90}, {8, 6}, {20, 40}, {33, 5}};
    for (const auto& [w, h] : sizes) {
        Image glyph(w, h, 0xFFFFFFFFu);
        auto slot = atlas.Add(glyph);
        ASSERT_TRUE(slot) << w << "x" << h;
        ASSERT_EQ(slot->rect.width, w);
        ASSERT_EQ(slot->rect.height, h);
        const Image& page = slot->page->Pixels();
        // The strict upper bounds keep a free texel at the far edges too.
        ASSERT_TRUE(slot->rect.x >= 1 && slot->rect.y >= 1 && slot->rect.XMax() < page.Width() &&
                    slot->rect.YMax() < page.Height()) << w << "x" << h;
        EXPECT_EQ(page.At(slot->rect.x, slot->rect.y), 0xFFFFFFFFu);
        EXPECT_EQ(page.At(slot->rect.x - 1, slot->rect.y - 1), 0u);
        for (const auto& other : slots) {
            if (other.page == slot->page) {
                EXPECT_FALSE(Overlap(other.rect, slot->rect)) << w << "x" << h;
            }
        }
        slots.push_back(*slot);
    }
    const auto& big = slots[6];
    // The 200 by 90 glyph plus one texel on each side: 202 by 92.
    EXPECT_EQ(big.page->Width(), 202);
    EXPECT_EQ(big.page->Height(), 92);
    EXPECT_EQ(slots[7].page, slots[5].page) << "the shelves go on after a glyph of its own";
    // An empty image gets no slot.
    EXPECT_FALSE(atlas.Add(Image()));
}

}  // namespace

/*
 * Builds draw lists from rectangles, sprites, a mesh and a clipped item, and checks that items can
 * be copied, replaced and compared without changing the result. Steps supplies one closure per
 * item, so a position in that vector is also an item index. The tests build an expected list by
 * plain adding, build another by AppendItems or ReplaceItems, and hand both to ExpectSame.
 */
#include "runtime/render/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/render/texture.h"

namespace {

using namespace rt;

// Items of several textures and clips, a mesh among the quads; each step adds one item.
std::vector<std::function<void(DrawList&)>> Steps(const std::shared_ptr<Texture>& tex) {
    // Four corners of a square; the mesh step joins them into the triangles 0, 1, 2 and 0, 2, 3.
    const Vertex fan[] = {{{10, 10}, {0, 0}, 0xFF0000FFu}, {{20, 10}, {1, 0}, 0xFF0000FFu}, {{20, 20}, {1, 1}, 0xFF00FF00u},
                          {{10, 20}, {0, 1}, 0xFF00FF00u}};
    // The closure captures this vector by value and so owns its vertices after the function
    // returns; the local array is gone by then.
    const std::vector<Vertex> mesh(std::begin(fan), std::end(fan));
    // The order matters: items 0 and 1 are plain, 2 and 3 share a texture, 4 is the mesh, 5 is
    // clipped and 6 is plain again. The case tables below pick their ranges by these positions.
    return {
        [](DrawList& l) { l.AddRect({0, 0, 4, 4}, Color::White()); },
        [](DrawList& l) { l.AddRect({4, 0, 4, 4}, Color{1, 0, 0, 0.5f}); },
        [tex](DrawList& l) { l.AddSprite(Sprite::FromTexture(tex), {8, 8, 4, 4}, Color::White()); },
        [tex](DrawList& l) { l.AddSprite(Sprite::FromTexture(tex), {12, 8, 4, 4}, Color::White()); },
        [mesh](DrawList& l) { l.AddMesh(nullptr, mesh, std::vector<uint32_t>{0, 1, 2, 0, 2, 3}); },
        [](DrawList& l) {
            l.PushClip({0, 0, 16, 16});
            l.AddRect({2, 2, 20, 20}, Color::White());
            // Popped within the step, so that the last item is drawn without the clip.
            l.PopClip();
        },
        [](DrawList& l) { l.AddRect({30, 30, 2, 2}, Color::White()); },
    };
}

// Sizes are asserted before each loop, since the loops index both lists with one counter. A failed
// assert leaves only this function, and the caller goes on with its next case.
void ExpectSame(const DrawList& a, const DrawList& b, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(a.Vertices().size(), b.Vertices().size());
    for (size_t i = 0; i < a.Vertices().size(); ++i) {
        EXPECT_EQ(a.Vertices()[i].position, b.Vertices()[i].position);
        EXPECT_EQ(a.Vertices()[i].uv, b.Vertices()[i].uv);
        EXPECT_EQ(a.Vertices()[i].color, b.Vertices()[i].color);
    }
    // The four-iterator form also fails on different lengths, so no size check is needed before
    // it.
    EXPECT_TRUE(std::equal(a.Indices().begin(), a.Indices().end(), b.Indices().begin(), b.Indices().end()));
    EXPECT_TRUE(std::equal(a.ItemStarts().begin(), a.ItemStarts().end(), b.ItemStarts().begin(), b.ItemStarts().end()));
    ASSERT_EQ(a.ItemShapes().size(), b.ItemShapes().size());
    for (size_t i = 0; i < a.ItemShapes().size(); ++i) EXPECT_EQ(a.ItemShapes()[i].hash, b.ItemShapes()[i].hash);
    ASSERT_EQ(a.Commands().size(), b.Commands().size());
    for (size_t i = 0; i < a.Commands().size(); ++i) {
        EXPECT_EQ(a.Commands()[i].texture, b.Commands()[i].texture) << "command " << i;
        EXPECT_EQ(a.Commands()[i].clip, b.Commands()[i].clip) << "command " << i;
        EXPECT_EQ(a.Commands()[i].firstIndex, b.Commands()[i].firstIndex) << "command " << i;
        EXPECT_EQ(a.Commands()[i].indexCount, b.Commands()[i].indexCount) << "command " << i;
    }
}

// Items handed on from another list come out as if they had been added in place: the same
// vertices, indices, item hashes and batches, whatever runs of items are cut out.
TEST(DrawList, HandedOnItemsEqualItemsAddedInPlace) {
    const auto tex = Texture::Create(Image(2, 2, 0xFFFFFFFFu));
    const auto steps = Steps(tex);
    DrawList whole({64, 64});
    for (const auto& s : steps) s(whole);
    // The tests use step numbers as item numbers, which holds only if each step adds exactly one
    // item.
    ASSERT_EQ(whole.ItemCount(), steps.size());
    struct Case {
        size_t first, end;
        const char* what;
    };
    // Ranges are half-open: {2, 4} takes items 2 and 3, and {4, 4} takes none.
    const Case cases[] = {{0, 7, "everything"},
                          {2, 4, "inside one batch, joining the one before"},
                          {1, 5, "across textures and a mesh"},
                          {3, 6, "ending in a clipped batch"},
                          {6, 7, "the last item alone"},
                          {4, 4, "nothing"}};
    for (const Case& c : cases) {
        // The source list is drawn with a different prefix, so every offset has to move.
        DrawList source({64, 64});
        source.AddRect({50, 50, 3, 3}, Color::Black());
        source.AddRect({40, 50, 3, 3}, Color::Black());
        for (const auto& s : steps) s(source);
        DrawList built({64, 64});
        for (size_t k = 0; k < c.first; ++k) steps[k](built);
        // The two extra rectangles shift the source by 2. For {2, 4}, steps 0 and 1 are added
        // directly, source items 4 and 5 are copied, and steps 4 to 6 follow.
        built.AppendItems(source, c.first + 2, c.end + 2);
        for (size_t k = c.end; k < steps.size(); ++k) steps[k](built);
        ExpectSame(built, whole, c.what);
    }
}

// In place, a graphic's items are replaced only by items of the same make; anything else leaves
// the list as it was.
TEST(DrawList, ItemsAreReplacedInPlaceOnlyByABatchOfTheSameMake) {
    const auto tex = Texture::Create(Image(2, 2, 0xFFFFFFFFu));
    const auto other = Texture::Create(Image(2, 2, 0xFF00FFFFu));
    const auto steps = Steps(tex);
    struct Case {
        const char* what;
        std::function<void(DrawList&)> with;
        bool replaced;
    };
    // Each case offers a substitute for item 2, the first sprite. Position may differ; texture,
    // clip and number of items may not.
    const Case cases[] = {
        {"the sprite moved", [&](DrawList& l) { l.AddSprite(Sprite::FromTexture(tex), {9, 3, 4, 4}, Color::White()); }, true},
        {"another texture", [&](DrawList& l) { l.AddSprite(Sprite::FromTexture(other), {8, 8, 4, 4}, Color::White()); }, false},
        {"two items for one", [&](DrawList& l) {
             l.AddSprite(Sprite::FromTexture(tex), {8, 8, 4, 4}, Color::White());
             l.AddSprite(Sprite::FromTexture(tex), {8, 8, 4, 4}, Color::White());
         }, false},
        {"another clip", [&](DrawList& l) {
             // The clip stays pushed, so in `expected` it reaches the later items too; that list
             // is compared only when the replacement succeeds.
             l.PushClip({0, 0, 10, 10});
             l.AddSprite(Sprite::FromTexture(tex), {8, 8, 4, 4}, Color::White());
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list({64, 64});
        for (const auto& s : steps) s(list);
        DrawList expected({64, 64});
        // The list as it should look after a replacement: step 2 swapped for the substitute,
        // everything else added as usual.
        for (size_t k = 0; k < steps.size(); ++k) (k == 2 ? c.with : steps[k])(expected);
        DrawList before({64, 64});
        for (const auto& s : steps) s(before);
        DrawList with({64, 64});
        c.with(with);
        // Item 2 shares its texture with item 3, so the replacement has to work inside a batch and
        // leave its neighbour alone.
        EXPECT_EQ(list.ReplaceItems(2, 3, with), c.replaced);
        ExpectSame(list, c.replaced ? expected : before, c.what);
    }
}

TEST(DrawList, ItemShapesTellChangedItemsApart) {
    // The lists differ in their second item by position and in their third by alpha alone; the
    // first is equal and must hash equally.
    DrawList a({32, 32}), b({32, 32});
    a.AddRect({1, 1, 4, 4}, Color::White());
    b.AddRect({1, 1, 4, 4}, Color::White());
    a.AddRect({8, 8, 4, 4}, Color::White());
    b.AddRect({8, 9, 4, 4}, Color::White());  // moved a unit
    a.AddRect({16, 16, 4, 4}, Color::White());
    b.AddRect({16, 16, 4, 4}, Color{1, 1, 1, 0.5f});  // faded
    ASSERT_EQ(a.ItemShapes().size(), 3u);
    EXPECT_EQ(a.ItemShapes()[0].hash, b.ItemShapes()[0].hash);
    EXPECT_NE(a.ItemShapes()[1].hash, b.ItemShapes()[1].hash);
    EXPECT_NE(a.ItemShapes()[2].hash, b.ItemShapes()[2].hash);
    // Bounds in frame pixels (y down): the rectangle 1..5 up from the bottom of 32.
    EXPECT_EQ(a.ItemShapes()[0].x0, 1);
    EXPECT_EQ(a.ItemShapes()[0].x1, 5);
    // The vertical flip turns the upper edge 5 into 32 - 5 = 27 and the lower edge 1 into 32 - 1 =
    // 31; x stays as it was.
    EXPECT_EQ(a.ItemShapes()[0].y0, 27);
    EXPECT_EQ(a.ItemShapes()[0].y1, 31);
}

}  // namespace

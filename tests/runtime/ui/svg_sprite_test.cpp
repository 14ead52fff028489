/*
 * Checks that vector art is rasterised at the size it covers on screen, and how those rasters are
 * shared, kept and dropped. SvgSprite gives a sprite a document-size texture and the source from
 * which other sizes are made; the fixture draws such sprites on a 200 by 200 screen. Tests read
 * the result as draw commands, frame pixels or the counters of SpriteTextureCache. That cache is
 * shared by the whole process, so the fixture empties it before and after a test. The last test
 * compares the size read from a document's text with real rasterising.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/canvas_scaler.h"
#include "runtime/ui/sprite_renderer.h"
#include "runtime/ui/sprite_texture_cache.h"
#include "runtime/ui/svg_sprite_source.h"
#include "runtime/ui/ui_system.h"
#include "ui_fixture.h"

namespace {

using ui_test::MakeCanvas;
using ui_test::MakeImage;

// 40 × 40 with a one-pixel black line down column 20 and a one-pixel frame round the edge.
const std::string kLine =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">)"
    R"(<rect x="0.5" y="0.5" width="39" height="39" fill="none" stroke="#000" stroke-width="1"/>)"
    R"(<rect x="20" y="0" width="1" height="40" fill="#000"/></svg>)";

// The loader reads the bytes before they are moved into the source; the other way round it would
// be given moved-from bytes. The border is in document pixels.
std::shared_ptr<rt::Sprite> SvgSprite(const std::string& svg, glm::vec4 border = glm::vec4(0)) {
    std::vector<uint8_t> bytes(svg.begin(), svg.end());
    auto s = std::make_shared<rt::Sprite>(rt::Sprite::FromTexture(rt::ImageCodec::LoadTextureBytes(bytes, "t.svg"), border));
    s->source = std::make_shared<rt::SvgSpriteSource>(std::move(bytes), "t.svg");
    return s;
}

struct SvgFixture : ::testing::Test {
    testing_support::Harness h;
    rt::GameObject* canvas = nullptr;
    // Read before the constructor body runs, so the destructor can put back a budget that a test
    // has changed.
    const size_t budget = rt::SpriteTextureCache::Budget();
    SvgFixture() {
        rt::SpriteTextureCache::Clear();
        h.EnableUi({200, 200});
        canvas = MakeCanvas();
    }
    ~SvgFixture() override {
        rt::SpriteTextureCache::SetBudget(budget);
        rt::SpriteTextureCache::SetIdleFrames(rt::SpriteTextureCache::kIdleFrames);
        rt::SpriteTextureCache::Clear();
    }
    // The textures the frame samples, in draw order.
    std::vector<const rt::Texture*> Textures() {
        // Draws that share a texture can be joined into one command and then give one entry. The
        // raw pointers do not keep the textures alive once list is gone.
        rt::DrawList list;
        rt::UiSystem::BuildFrame(list, {200, 200});
        std::vector<const rt::Texture*> out;
        for (const auto& c : list.Commands()) out.push_back(c.texture.get());
        return out;
    }
    // Darkness 0..255 of a frame row, from the black art over the clear colour.
    std::vector<int> Row(int y) {
        // The art is black, so the low byte falls as ink covers a pixel: black gives 255 and white
        // 0.
        std::vector<int> out;
        for (int x = 0; x < 200; ++x) out.push_back(255 - int(h.Frame().At(x, y) & 0xFF));
        return out;
    }
};

TEST_F(SvgFixture, LineDrawnAtTwiceTheDocumentSizeStaysSharp) {
    MakeImage("Line", &canvas->transform(), {0, 0}, {80, 80})->SetSprite(SvgSprite(kLine));
    h.Step();
    // The image covers x 60..140; the line is document column 20, so frame columns 100 and 101.
    const std::vector<int> row = Row(100);
    // Column 80 is bare canvas between the frame and the line, so a difference from it is ink.
    const int background = row[80];
    int inked = 0, solid = 0;
    // The range leaves out the frame, which at double size takes columns 60, 61, 138 and 139. Over
    // 25 counts as touched and over 200 as solid, so the limit of 3 below lets one faint neighbour
    // column through.
    for (int x = 62; x < 138; ++x) {
        inked += row[x] - background > 25;
        solid += row[x] - background > 200;
    }
    EXPECT_EQ(solid, 2) << "a scaled-up raster would smear the line over four half-dark columns";
    EXPECT_LE(inked, 3);
    EXPECT_GT(row[100] - background, 200);
    EXPECT_GT(row[60] - background, 200) << "the one-pixel frame lands on the image's edge pixels";
}

TEST_F(SvgFixture, EachDrawGetsARasterOfTheSizeItCovers) {
    // One canvas unit a pixel; the sliced image draws its borders at half their pixels.
    auto* simple = MakeImage("Simple", &canvas->transform(), {-50, 50}, {30, 30});
    simple->SetSprite(SvgSprite(kLine));
    auto* sliced = MakeImage("Sliced", &canvas->transform(), {0, -50}, {150, 30});
    sliced->SetSprite(SvgSprite(kLine, {10, 10, 10, 10}));
    sliced->SetType(rt::ImageType::Sliced);
    sliced->SetPixelsPerUnitMultiplier(2);  // borders 5 px: the 40 px art at 20 px
    auto* filled = MakeImage("Filled", &canvas->transform(), {50, 50}, {60, 60});
    filled->SetSprite(SvgSprite(kLine));
    filled->SetType(rt::ImageType::Filled);
    // Half is cut away when drawing, but the raster is still made for the whole 60 px image.
    filled->SetFillAmount(0.5f);
    auto* bitmap = MakeImage("Bitmap", &canvas->transform(), {0, 0}, {64, 64});
    // It has no source to rasterise from, so the texture stays 8 by 8 though it covers 64 px.
    bitmap->SetSprite(std::make_shared<rt::Sprite>(rt::Sprite::FromTexture(rt::Texture::Create(rt::Image(8, 8, 0xFF00FF00u)))));
    h.Step();
    const auto textures = Textures();
    ASSERT_EQ(textures.size(), 4u);
    struct Case { const char* what; glm::ivec2 size; };
    const Case cases[] = {{"simple at 30 px", {30, 30}}, {"sliced borders at half scale", {20, 20}},
                          {"filled at 60 px", {60, 60}}, {"a bitmap keeps its own pixels", {8, 8}}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(glm::ivec2(textures[i]->Width(), textures[i]->Height()), cases[i].size);
    }
}

TEST_F(SvgFixture, OffPixelRectanglesAreMovedOntoWholePixelsWithoutChangingTheLayout) {
    auto* image = MakeImage("Line", &canvas->transform(), {0.3f, -0.4f}, {40.4f, 39.8f});
    image->SetSprite(SvgSprite(kLine));
    h.Step();
    rt::DrawList list;
    rt::UiSystem::BuildFrame(list, {200, 200});
    ASSERT_FALSE(list.Vertices().empty());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const rt::Vertex& v : list.Vertices()) {
        EXPECT_EQ(v.position, glm::round(v.position));
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Authored 80.1..120.5 across and 80.5..120.3 down: each edge moves half a pixel at most.
    EXPECT_NEAR(lo.x, 80.1f, 0.5f);
    EXPECT_NEAR(hi.x, 120.5f, 0.5f);
    EXPECT_NEAR(lo.y, 80.5f, 0.5f);
    EXPECT_NEAR(hi.y, 120.3f, 0.5f);
    // The raster is as wide as the snapped rectangle, so one texel falls on one pixel.
    EXPECT_EQ(list.Commands()[0].texture->Width(), int(hi.x - lo.x));
}

TEST_F(SvgFixture, OneSizeIsOneRasterWhereverItStands) {
    // 50.5 px wide at quarter-pixel steps: rounding each edge would give 50 and 51 px rasters.
    auto sprite = SvgSprite(kLine);
    // The left edges are at 4.75, 50, 95.25 and 140.5. Rounding edges, the first copy would run
    // from 5 to 55, 50 px, and the second from 50 to 101, 51 px. One cache entry shows that the
    // size is rounded apart from the position.
    for (int i = 0; i < 4; ++i) MakeImage("Copy", &canvas->transform(), {i * 45.25f - 70, 0}, {50.5f, 50.5f})->SetSprite(sprite);
    h.Step();
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().entries, 1u);
}

TEST_F(SvgFixture, RastersAreMadeByTheRendererSideBySideWithTheSamePixels) {
    // Building a frame does not wait for new rasters; a renderer on several threads makes them
    // together, and draws what one thread draws.
    const std::string dot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle cx="20" cy="20" r="15" fill="#C03"/></svg>)";
    MakeImage("Line", &canvas->transform(), {-40, 0}, {70, 70})->SetSprite(SvgSprite(kLine));
    MakeImage("Dot", &canvas->transform(), {40, 0}, {60, 60})->SetSprite(SvgSprite(dot));
    const auto draw = [&](int threads) {
        // Emptied for each run, or the second would find the first one's rasters and have nothing
        // to make.
        rt::SpriteTextureCache::Clear();
        rt::DrawList list({200, 200});
        rt::UiSystem::BuildFrame(list, {200, 200});
        size_t pending = 0;
        // A texture is pending from BuildFrame until the renderer has made its raster; after
        // EndFrame none may be left so.
        for (const auto& c : list.Commands()) pending += c.texture && c.texture->Pending();
        EXPECT_EQ(pending, 2u) << "both sizes are new";
        rt::SoftwareRenderer renderer({200, 200}, threads);
        renderer.BeginFrame(rt::Color::White());
        renderer.Submit(list);
        renderer.EndFrame();
        for (const auto& c : list.Commands()) EXPECT_FALSE(c.texture && c.texture->Pending());
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) pixels.push_back(renderer.Frame().At(x, y));
        return pixels;
    };
    const std::vector<uint32_t> one = draw(1), three = draw(3);
    EXPECT_TRUE(one == three);
    // The index is y * 200 + x: (140, 100) is the middle of the dot and (5, 5) is bare background.
    EXPECT_NE(one[100 * 200 + 140], one[5 * 200 + 5]) << "the dot is drawn";
}

TEST_F(SvgFixture, RepeatedFramesDrawTheSameRasters) {
    auto sprite = SvgSprite(kLine);
    for (int i = 0; i < 3; ++i) MakeImage("Copy", &canvas->transform(), {i * 50.0f - 50, 0}, {48, 48})->SetSprite(sprite);
    h.Step();
    const auto first = Textures();
    // Taken after the first Textures call, so its own lookups are already counted and a rise can
    // come only from later frames.
    const auto stats = rt::SpriteTextureCache::GetStats();
    h.Step(3);
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().hits, stats.hits) << "an unchanged canvas hands on what it drew";
    EXPECT_EQ(Textures(), first) << "an unchanged screen gives an identical frame, so it is not drawn again";
    ASSERT_EQ(first.size(), 1u) << "three images of one size share one raster and batch";
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().misses, stats.misses);
    EXPECT_EQ(stats.entries, 1u);
}

TEST_F(SvgFixture, BudgetEvictsSizesNoLongerDrawnButNeverThisFrames) {
    auto sprite = SvgSprite(kLine);
    auto* image = MakeImage("Line", &canvas->transform(), {0, 0}, {50, 50});
    image->SetSprite(sprite);
    auto* other = MakeImage("Other", &canvas->transform(), {0, 60}, {60, 60});
    other->SetSprite(sprite);
    // At four bytes a pixel this is 10000 bytes, just the 50 px raster. The 60 px one takes 14400,
    // so both together are far over it, yet what the frame draws has to stay.
    rt::SpriteTextureCache::SetBudget(50 * 50 * 4);
    h.Step();
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().entries, 2u) << "both are on screen, over budget or not";
    other->gameObject().SetActive(false);
    h.Step(2);
    auto stats = rt::SpriteTextureCache::GetStats();
    EXPECT_EQ(stats.entries, 1u);
    EXPECT_LE(stats.bytes, rt::SpriteTextureCache::Budget());
    EXPECT_GE(stats.evictions, 1u);
    // Back under a roomy budget, a size left undrawn for longer than the idle limit goes too.
    rt::SpriteTextureCache::SetBudget(size_t(1) << 20);
    rt::SpriteTextureCache::SetIdleFrames(3);
    image->gameObject().SetActive(false);
    h.Step(5);
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().entries, 0u);
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().bytes, 0u);
}

TEST_F(SvgFixture, AnAnimatedScaleKeepsFewOfItsSizesWhileSizesDrawnEachFrameStay) {
    auto sprite = SvgSprite(kLine);
    // One image growing a pixel a frame, drawn before four sizes of the art that are on screen
    // every frame (as a board's cells round to slightly different sizes).
    auto* growing = MakeImage("Growing", &canvas->transform(), {0, -40}, {20, 20});
    growing->SetSprite(sprite);
    for (int i = 0; i < 4; ++i)
        MakeImage("Cell", &canvas->transform(), {i * 50.0f - 75, 60}, {60.0f + float(i), 60})->SetSprite(sprite);
    h.Step();
    // Growing is drawn first, so its texture is entry 0 and the cells are entries 1 to 4.
    const auto cells = Textures();
    ASSERT_EQ(cells.size(), 5u);
    // Sizes 21 to 50 are each new, hence at least 30 misses. They stay below the cells' 60 px, so
    // no raster is shared with them.
    for (int i = 1; i <= 30; ++i) {
        growing->rectTransform().SetSizeDelta({20.0f + float(i), 20.0f + float(i)});
        h.Step();
    }
    const auto stats = rt::SpriteTextureCache::GetStats();
    // With the first size and the cells, 35 sizes have been drawn by now; at most 8 may remain.
    EXPECT_LE(stats.entries, 4u + 2u + 2u) << "the cells, the sizes of this frame and the last, two old ones";
    EXPECT_GE(stats.misses, 30u);
    const auto now = Textures();
    ASSERT_EQ(now.size(), 5u);
    // Compares texture pointers: the cells must still be drawn from the same objects as at the
    // start.
    EXPECT_EQ(std::vector(now.begin() + 1, now.end()), std::vector(cells.begin() + 1, cells.end()))
        << "the cells' sizes are drawn every frame: none was made again";
    growing->gameObject().SetActive(false);
    h.Step(3);
    EXPECT_EQ(rt::SpriteTextureCache::GetStats().misses, stats.misses);
}

TEST_F(SvgFixture, WorldSpritesAreRasterisedAtTheirScreenSize) {
    auto sprite = SvgSprite(kLine);
    // 40 px art at 40 px a unit is one unit wide, and the scale of 0.5 below halves it.
    sprite->pixelsPerUnit = 40;  // one world unit
    rt::GameObject* go = rt::GameObject::Create("Digit");
    go->transform().SetLocalScale({0.5f, 0.5f, 1});
    go->AddComponent<rt::SpriteRenderer>()->SetSprite(sprite);
    h.Step();
    rt::DrawList list;
    rt::UiSystem::BuildFrame(list, {200, 200});
    ASSERT_FALSE(list.Commands().empty());
    // Half a world unit on screen, give or take the pixel its edges are snapped to.
    EXPECT_NEAR(list.Commands().back().texture->Width(), 0.5f * list.GetCamera().PixelsPerUnit(), 1.0f);
}

}  // namespace

namespace {

TEST(SvgSpriteSource, DocumentSizeIsTheSizeTheArtRasterisesAt) {
    // The document-size raster is made only when drawn, so its size is read from the text first:
    // it must be what rasterising gives, for every shipped picture.
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(COMBYX_SOURCE_DIR) + "/assets")) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rt::SvgSpriteSource source(bytes, entry.path().string());
        const auto size = source.DocumentSize();
        ASSERT_TRUE(size) << entry.path() << ": no width and height on the root element";
        const rt::Image image = source.RasteriseDocument();
        EXPECT_EQ(glm::ivec2(image.Width(), image.Height()), *size) << entry.path();
        ++checked;
    }
    // Without a lower limit, a folder with no pictures would pass with nothing checked.
    EXPECT_GT(checked, 5);
    struct Case {
        const char* svg;
        std::optional<glm::ivec2> size;
    };
    // A px suffix is accepted and 30.2 is rounded up to 31. A viewBox alone or a percentage gives
    // no size, and stroke-width or data-width must not be mistaken for width.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="40px" height="30.2"/>)", glm::ivec2{40, 31}},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30"/>)", std::nullopt},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="3" width="50%" height="30"/>)", std::nullopt},
        {R"(<svg xmlns="http://www.w3.org/2000/svg" data-width="9" width="12" height="8"/>)", glm::ivec2{12, 8}},
        {"not an svg", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string text = c.svg;
        EXPECT_EQ(rt::SvgSpriteSource(std::vector<uint8_t>(text.begin(), text.end()), "t.svg").DocumentSize(), c.size) << c.svg;
    }
}

}  // namespace

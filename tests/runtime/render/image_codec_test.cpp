/*
 * Sends pictures through the codec and checks the resulting sizes, pixels and log lines. Three
 * paths are followed: an SVG drawn at a requested size, images written to a temporary directory
 * and read back, and input that cannot be decoded. Loaded pixels are 32-bit values with red in the
 * lowest byte and alpha in the highest, which the shifts and masks rely on.
 */
#include "runtime/render/image_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/log_capture.h"

namespace {

using namespace rt;
namespace fs = std::filesystem;

const fs::path kTile = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Art/tile_hex.svg";

TEST(ImageCodec, SvgRasterisesAtTheRequestedSize) {
    struct Case {
        glm::ivec2 size, expected;
    };
    // A height of 0 leaves the codec to work it out from the width. At the 100 by 87 proportion,
    // 50 wide gives 43.5 high, so 43 to 45 pass.
    const Case cases[] = {{{100, 87}, {100, 87}}, {{300, 260}, {300, 260}}, {{50, 0}, {50, 44}}};
    for (const Case& c : cases) {
        auto img = ImageCodec::Load(kTile, c.size);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->Width(), c.expected.x);
        EXPECT_NEAR(img->Height(), c.expected.y, 1);
        // Flat-topped hexagon: the left and right corners of the top row are empty, the centre is opaque.
        EXPECT_EQ(img->At(0, 0) >> 24, 0u);
        EXPECT_EQ(img->At(img->Width() - 1, 0) >> 24, 0u);
        EXPECT_EQ(img->At(img->Width() / 2, img->Height() / 2) >> 24, 255u);
        // Light from the top left: the bevel is lighter than the bottom edge.
        uint32_t bevel = img->At(img->Width() / 2, img->Height() / 14);
        uint32_t bottom = img->At(img->Width() / 2, img->Height() * 14 / 15);
        EXPECT_GT(bevel & 0xFF, bottom & 0xFF);
    }
}

TEST(ImageCodec, PngAndJpegRoundTrip) {
    RgbImage rgb{5, 3, {}};
    // Both ramps stay inside a byte: red ends at 14 * 16 = 224 and green at 255 - 14 * 9 = 129.
    for (int i = 0; i < 15; ++i) rgb.pixels.insert(rgb.pixels.end(), {uint8_t(i * 16), uint8_t(255 - i * 9), 77});
    fs::path dir = fs::temp_directory_path() / "combyx_image_codec_test";
    fs::create_directories(dir);
    ASSERT_TRUE(ImageCodec::SavePng(rgb, dir / "a.png"));
    auto back = ImageCodec::Load(dir / "a.png");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 5);
    for (int i = 0; i < 15; ++i) {
        uint32_t p = back->At(i % 5, i / 5);
        EXPECT_EQ(p & 0xFF, uint32_t(i * 16));
        EXPECT_EQ((p >> 8) & 0xFF, uint32_t(255 - i * 9));
        EXPECT_EQ(p >> 24, 255u);
    }
    ASSERT_TRUE(ImageCodec::SaveJpeg(rgb, dir / "a.jpg", 95));
    auto jpg = ImageCodec::Load(dir / "a.jpg");
    ASSERT_TRUE(jpg);
    // JPEG is lossy, so only the size is compared, not the colours.
    EXPECT_EQ(jpg->Height(), 3);
    // Straight alpha survives a premultiplied image written as PNG.
    Image half(1, 1, 0x80004080u);  // premultiplied (128, 64, 0) at alpha 128
    // The straight colour is about (255, 128, 0); loading multiplies by alpha again, so red
    // returns to 128, give or take rounding.
    ASSERT_TRUE(ImageCodec::SavePng(half, dir / "b.png"));
    auto b = ImageCodec::Load(dir / "b.png");
    ASSERT_TRUE(b);
    EXPECT_NEAR(double(b->At(0, 0) & 0xFF), 128, 1);
    EXPECT_EQ(b->At(0, 0) >> 24, 128u);
    fs::remove_all(dir);
}

TEST(ImageCodec, BadInputLogsAndFallsBack) {
    testing_support::LogCapture log;
    EXPECT_FALSE(ImageCodec::Load("no/such/file.png"));
    EXPECT_TRUE(log.Contains("no/such/file.png"));
    const std::string junk = "this is not a picture";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(junk.data()), junk.size());
    EXPECT_FALSE(ImageCodec::LoadBytes(bytes, "junk.png"));
    EXPECT_TRUE(log.Contains("junk.png"));
    EXPECT_FALSE(ImageCodec::LoadBytes(bytes, "junk.svg", glm::ivec2(-3, 5)));
    // Unlike Load, this still yields a texture for a missing file, at the requested size.
    auto tex = ImageCodec::LoadTexture("missing.svg", glm::ivec2(24, 12));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 24);
    EXPECT_EQ(tex->Height(), 12);
    for (auto& line : log.Lines()) EXPECT_EQ(line.channel, LogChannel::Error) << line.text;
}

}  // namespace

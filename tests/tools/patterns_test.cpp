// Colour-blind patterns: every piece tile, drawn at the tray's scale, must stay apart from every
// other for normal vision, protanopia, deuteranopia, tritanopia and in greyscale, on the day and
// the night board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "color_vision.h"
#include "framework/core/options.h"
#include "game/board/board_palette.h"
#include "game/board/tile.h"
#include "game/board/tile_pattern.h"
#include "game/flow/event_defines.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/render/image.h"
#include "runtime/storage/settings_store.h"
#include "runtime/template/templates.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"
#include "support/harness_ui.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using colorvision::Vision;

namespace {

constexpr float TRAY_SCALE = 0.53f;
constexpr int COLUMNS = 4;
constexpr float SPACING = 120.0f;
// Mean difference per pixel and channel (0-255) that tells two tiles apart at a glance.
constexpr double CLEAR_DIFFERENCE = 10.0;

// Pixels of one tile, row by row, three bytes each in the order red, green, blue, so `rgb` holds
// width * height * 3 bytes.
struct Crop {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Lays out one tile per block colour in a grid over a plain backdrop. A test draws them with Draw,
// which yields one crop per tile in id order, and compares the crops with ClosestPair.
class PatternTiles : public ::testing::Test {
protected:
    PatternTiles() {
        const fs::path resources = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources";
        // The member `h` is already built at this point, so its guard has captured the earlier
        // roots and will restore them. The roots must be set before the first Instantiate below.
        rt::Paths::SetResourceRoot(resources);
        rt::Templates::SetResourceRoot(resources.string());
        rt::Templates::ClearCache();
        h.EnableUi();
        rt::GameObject* canvas = rt::GameObject::Create("Canvas");
        canvas->AddComponent<rt::Canvas>();
        m_backdrop = rt::GameObject::Create("Backdrop", &canvas->transform())->AddComponent<rt::UiImage>();
        m_backdrop->gameObject().UseTransform<rt::RectTransform>()->SetSizeDelta({1080, 1920});
        for (int id = 0; id < Combyx::BoardPalette::MAX_BLOCK_COLOR; ++id) {
            rt::GameObject* go = rt::Templates::Instantiate("Board/Tile", &canvas->transform());
            auto* rect = dynamic_cast<rt::RectTransform*>(&go->transform());
            rect->SetAnchoredPosition(Centre(id));
            rect->SetLocalScale(glm::vec3(TRAY_SCALE));
            tiles.push_back(go->GetComponent<Combyx::Tile>());
            tiles.back()->SetTileType(Combyx::TileType::Normal, id);
        }
    }

    // Canvas position of a tile, measured from the middle with y up. Id 5 is column 1, row 1
    // (integer division), so x = (1 - 1.5) * 120 = -60 and y = (1.5 - 1) * 120 = 60.
    static glm::vec2 Centre(int id) {
        return {(id % COLUMNS - (COLUMNS - 1) / 2.0f) * SPACING, (1.5f - id / COLUMNS) * SPACING};
    }

    // Draws the tiles on the board's plate and cuts each tile's rectangle out of the frame.
    std::vector<Crop> Draw(unsigned plate) {
        // Unpacks 0xRRGGBB: the day plate 0xE9E4D9 gives 233, 228 and 217, each divided by 255.
        m_backdrop->SetColor(rt::Color{((plate >> 16) & 255) / 255.0f, ((plate >> 8) & 255) / 255.0f,
                                       (plate & 255) / 255.0f, 1.0f});
        h.Step(2);
        // The variable is a path prefix, and the plate is appended in decimal: 0xE9E4D9 is saved
        // as the prefix followed by 15328473.png.
        if (const char* out = std::getenv("COMBYX_PATTERN_SHOT")) h.CaptureFrame(std::string(out) + std::to_string(plate) + ".png");
        const rt::Image& frame = h.Frame();
        // Both sizes are cut down to whole pixels and shared by all crops, as Difference requires.
        const int w = static_cast<int>(Combyx::Tile::WIDTH * TRAY_SCALE), hgt = static_cast<int>(Combyx::Tile::HEIGHT * TRAY_SCALE);
        std::vector<Crop> crops;
        for (size_t id = 0; id < tiles.size(); ++id) {
            const glm::vec2 c = ui_test_px(Centre(static_cast<int>(id)));
            Crop crop{w, hgt, {}};
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint32_t p = frame.At(static_cast<int>(c.x) - w / 2 + x, static_cast<int>(c.y) - hgt / 2 + y);
                    // The frame packs red in the lowest byte, the reverse of the plate constants.
                    crop.rgb.insert(crop.rgb.end(), {uint8_t(p & 255), uint8_t((p >> 8) & 255), uint8_t((p >> 16) & 255)});
                }
            crops.push_back(std::move(crop));
        }
        return crops;
    }

    // Turns a canvas point (origin in the middle, y up) into a frame pixel (origin at the top
    // left, y down). 540 and 960 are half of EnableUi's default 1080x1920 and must change with it.
    // Tile 0 at (-180, 180) lands on (360, 780).
    static glm::vec2 ui_test_px(glm::vec2 canvas) { return {540 + canvas.x, 960 - canvas.y}; }

    // Mean absolute difference per byte after both crops are passed through the simulation of `v`.
    // The loop indexes `b` by the size of `a`, so they must be equally large and not empty. A
    // single pixel whose simulated channels differ by 30, 0 and 0 scores 30 / 3 = 10.
    static double Difference(const Crop& a, const Crop& b, Vision v) {
        double sum = 0;
        for (size_t i = 0; i < a.rgb.size(); i += 3) {
            const auto pa = colorvision::SimulatePixel(a.rgb[i], a.rgb[i + 1], a.rgb[i + 2], v);
            const auto pb = colorvision::SimulatePixel(b.rgb[i], b.rgb[i + 1], b.rgb[i + 2], v);
            for (int k = 0; k < 3; ++k) sum += std::abs(int(pa[k]) - int(pb[k]));
        }
        return sum / static_cast<double>(a.rgb.size());
    }

    // The least different pair under `v`: its difference and the ids.
    struct Closest {
        double difference = 1e9;
        size_t a = 0, b = 0;
    };
    // Compares each pair once, never a crop with itself, and keeps the earliest pair on a tie.
    // With fewer than two crops the difference stays at 1e9, which would pass any lower bound.
    static Closest ClosestPair(const std::vector<Crop>& crops, Vision v) {
        Closest c;
        for (size_t i = 0; i < crops.size(); ++i)
            for (size_t j = i + 1; j < crops.size(); ++j)
                if (const double d = Difference(crops[i], crops[j], v); d < c.difference) c = {d, i, j};
        return c;
    }

    testing_support::Harness h;
    // Not owned: the objects live in the engine that `h` holds. The index is the colour id given
    // to SetTileType.
    std::vector<Combyx::Tile*> tiles;

private:
    rt::UiImage* m_backdrop = nullptr;
};

constexpr unsigned DAY_PLATE = 0xE9E4D9, NIGHT_PLATE = 0x2A3240;

TEST_F(PatternTiles, EveryPairDiffersClearlyForEveryVisionByDayAndAtNight) {
    Kestu::Options::SetPatterns(true);
    // The tiles already exist when the option changes, so they are told of it before the first
    // draw.
    rt::Messenger::Broadcast(Combyx::EventDefines::UPDATE_OPTIONS);
    for (unsigned plate : {DAY_PLATE, NIGHT_PLATE}) {
        const std::vector<Crop> crops = Draw(plate);
        for (Vision v : colorvision::ALL_VISIONS) {
            const Closest c = ClosestPair(crops, v);
            if (std::getenv("COMBYX_PATTERN_SHOT")) std::printf("%s %x: %.1f (%zu, %zu)\n", colorvision::Name(v), plate, c.difference, c.a, c.b);
            // Checking the closest pair is enough, since every other pair differs at least as
            // much.
            EXPECT_GE(c.difference, CLEAR_DIFFERENCE)
                << colorvision::Name(v) << " on #" << std::hex << plate << std::dec << ": tiles " << c.a << " and " << c.b;
        }
    }
}

// The assertion makes sure the option is off, so the crops show colours alone. One pair below the
// limit in greyscale on the day plate is all it takes to pass.
TEST_F(PatternTiles, WithoutPatternsSomeColoursRunTogetherInGreyscale) {
    // What the mode is for: the colours alone do not keep every pair apart.
    ASSERT_FALSE(Kestu::Options::Patterns());
    const std::vector<Crop> crops = Draw(DAY_PLATE);
    EXPECT_LT(ClosestPair(crops, Vision::Greyscale).difference, CLEAR_DIFFERENCE);
}

TEST_F(PatternTiles, TheSwitchAppliesAtOnceAndIsSaved) {
    for (Combyx::Tile* t : tiles) EXPECT_EQ(Combyx::TilePattern::Of(t->m_image), nullptr);  // off: nothing made

    testing_support::TempDir dir;
    // Replaces the harness's settings store with one on a file, so that saving can be observed
    // from outside.
    rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(dir / "settings.db"));
    Kestu::Options::SetPatterns(true);
    std::string error;
    // Reads through a second, read-only store, so the value must have reached the file and not
    // just the current store's memory.
    auto saved = rt::SettingsStore::OpenReadOnly(dir / "settings.db", error);
    ASSERT_TRUE(saved) << error;
    // The fallback 0 is the opposite of the expected value, so a missing key fails. The check
    // after switching off uses 1 for the same reason.
    EXPECT_EQ(saved->GetInt(Kestu::Options::PATTERNS_KEY, 0), 1);

    rt::Messenger::Broadcast(Combyx::EventDefines::UPDATE_OPTIONS);
    for (size_t id = 0; id < tiles.size(); ++id) {
        const Combyx::TilePattern* p = Combyx::TilePattern::Of(tiles[id]->m_image);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->gameObject().ActiveSelf());
        EXPECT_EQ(p->Id(), static_cast<int32_t>(id));
    }
    // The ink follows the tile's opacity (hint ghosts, fades).
    tiles[3]->Alpha(0.4f);
    // The new opacity is checked only after a frame has passed.
    h.Step();
    EXPECT_NEAR(Combyx::TilePattern::Of(tiles[3]->m_image)->Image()->Alpha(), 0.4f * Combyx::TilePattern::DARK_INK_ALPHA, 1e-4);

    Kestu::Options::SetPatterns(false);
    rt::Messenger::Broadcast(Combyx::EventDefines::UPDATE_OPTIONS);
    // Switching off hides the pattern but keeps its object, unlike at the start of the test, where
    // Of answers null because none was made.
    for (Combyx::Tile* t : tiles) EXPECT_FALSE(Combyx::TilePattern::Of(t->m_image)->gameObject().ActiveSelf());
    saved = rt::SettingsStore::OpenReadOnly(dir / "settings.db", error);
    EXPECT_EQ(saved->GetInt(Kestu::Options::PATTERNS_KEY, 1), 0);
    // Lets go of the store on the file before `dir` goes out of scope and deletes the folder.
    rt::SettingsStore::SetCurrent(nullptr);
}

// Needs no engine: it checks the paths against the source tree. Each path is looked up among the
// earlier ones before it is added, so a duplicate is reported at its second use.
TEST(TilePatternSprites, EveryPieceColourHasItsOwnPatternFile) {
    std::vector<std::string> seen;
    for (int id = 0; id < Combyx::BoardPalette::MAX_BLOCK_COLOR; ++id) {
        const std::string path = Combyx::TilePattern::SpritePath(id);
        EXPECT_TRUE(fs::is_regular_file(fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources" / (path + ".svg"))) << path;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), path), 0) << path;
        seen.push_back(path);
    }
    // Ids wrap round at 12 in both directions. The negative case is checked separately because -1
    // % 12 is -1 in C++, not 11.
    EXPECT_EQ(Combyx::TilePattern::SpritePath(12), Combyx::TilePattern::SpritePath(0));
    EXPECT_EQ(Combyx::TilePattern::SpritePath(-1), Combyx::TilePattern::SpritePath(11));
}

}  // namespace

// The play board under the shipped themes: every part of the board takes its theme colour in both
// modes and follows changes live; piece tiles carry a light rim only at night, pooled ones too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/options.h"
#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "framework/ui/theme_applyer.h"
#include "framework/ui/theme_manager.h"
#include "game/board/board_palette.h"
#include "game/board/level_data.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/tile.h"
#include "game/flow/startup_scene.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"
#include "support/harness_ui.h"

using Kestu::UI::ThemeApplyer;
using Kestu::UI::ThemeManager;

namespace {

// A vertical pair, a pair across two columns, a stone and two empty cells, and their tray places.
const char* LEVEL = R"({
  "cellData": ["0,1,1,1", "0,1,1,2", "1,1,2,1", "1,1,3,1", "0,2,2,2", "2,3,0,0", "2,3,0,1", "3,0,1,0"],
  "pivotData": ["0,2,3", "1,8,3"]
})";

// Builds a whole start-up scene with a real theme manager and an empty play board; a test calls
// Load to fill it. Member order matters: s is constructed before themes asks for the manager's
// instance, and it is destroyed only after the destructor body has uninstalled the UI system.
struct BoardTheme : ::testing::Test {
    testing_support::StartupScene s;
    Combyx::PlayBoard* board = nullptr;
    ThemeManager* themes = ThemeManager::Instance();

    BoardTheme() {
        // The mode is set before the board is instantiated, so every test starts by day whatever
        // an earlier one left behind.
        Kestu::Options::SetIsDaylight(true);
        rt::Input::Reset();
        rt::Screen::SetSize({1080, 1920});
        rt::UiSystem::Install(s.h.Engine(), nullptr);
        rt::GameObject::Create("Pool")->AddComponent<Kestu::ObjectPoolManager>();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        // Runs after the pool and event system have been created, so both are in the scene when
        // singletons are initialized.
        Kestu::Scene::InitializeSingleton();
        board = Combyx::PlayBoard::Instantiate();
    }
    ~BoardTheme() override { rt::UiSystem::Uninstall(); }
    // Prepare first hands the pieces of an earlier load back to the pool, so a second Load works
    // with reused tiles.
    void Load() {
        board->Prepare();
        board->LoadImpl(Combyx::LevelData::Parse(LEVEL, "test"));
    }
    // The option changes before the broadcast, so a listener that reads it on the message already
    // sees the new mode.
    void SetMode(bool day) {
        Kestu::Options::SetIsDaylight(day);
        rt::Messenger::Broadcast(ThemeManager::LIGHT_ON_UPDATED, rt::Messenger::Mode::Optional);
    }
    // The live appliers on the board, by colour name.
    std::map<std::string, std::vector<ThemeApplyer*>> Applyers() const {
        // Appliers that are disabled or sit on inactive objects are left out, so a name in the
        // result means that something showing on the board takes that colour.
        std::map<std::string, std::vector<ThemeApplyer*>> out;
        for (ThemeApplyer* a : board->gameObject().GetComponentsInChildren<ThemeApplyer>())
            if (a->gameObject().ActiveInHierarchy() && a->Enabled()) out[a->m_colorName].push_back(a);
        return out;
    }
    rt::UiImage* RimOf(const Combyx::Tile& tile) const {
        rt::Transform* rim = tile.transform().Find("Rim");
        // A tile without a Rim child yields null, so callers assert on the result before using it.
        return rim ? rim->gameObject().GetComponent<rt::UiImage>() : nullptr;
    }
};

// Alpha is left out on purpose, since fading cells and rims carry their own opacity. The tolerance
// is about half of one 8-bit colour step (1/255 is roughly 0.0039).
void ExpectRgb(const rt::Color& got, const rt::Color& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 2e-3f) << what;
    EXPECT_NEAR(got.g, want.g, 2e-3f) << what;
    EXPECT_NEAR(got.b, want.b, 2e-3f) << what;
}

}  // namespace

TEST_F(BoardTheme, EveryPartTakesItsThemeColourInBothModesAndFollowsChangesLive) {
    ASSERT_NE(themes, nullptr);
    Load();
    s.h.StepSeconds(1.6f);
    // Collected once and reused for every case below. The pointers stay valid because the board is
    // not reloaded within this test.
    const auto applyers = Applyers();
    // Without this check a missing part would go unnoticed, as the loop below only visits names
    // that were found.
    for (const char* name : {"board", "tray", "cell", "trayCell", "stone", "tileRim"})
        EXPECT_TRUE(applyers.count(name)) << "no live " << name << " on the board";

    struct Case {
        int theme;
        bool day;
    };
    // The default theme first (as loaded), then a change of mode, of theme, and both back.
    const Case cases[] = {{5, true}, {5, false}, {0, false}, {0, true}, {3, false}, {5, true}};
    for (const Case& c : cases) {
        // Only what differs is changed, so the cases separate the two triggers: {5, false} changes
        // the mode alone, {0, false} the theme alone, and {3, false} both together.
        if (themes->CurrentIndex() != c.theme) themes->Set(c.theme);
        if (Kestu::Options::IsDaylight() != c.day) SetMode(c.day);
        // Colours blend over APPLY_SECONDS; the extra 0.05 s steps past the end, so the final
        // colour is compared and not one on the way.
        s.h.StepSeconds(ThemeApplyer::APPLY_SECONDS + 0.05f);
        const Kestu::UI::Theme& theme = themes->m_themes[static_cast<size_t>(c.theme)];
        const std::string when = theme.m_name + (c.day ? " day " : " night ");
        for (const auto& [name, list] : applyers) {
            // Both entries are required by name, otherwise the colour comparison would rest on
            // whatever GetNamedColor returns for a missing one.
            EXPECT_TRUE(theme.m_namedColorDict.count(name)) << theme.m_name << " lacks " << name;
            EXPECT_TRUE(theme.m_namedColorDict.count(name + "@night")) << theme.m_name << " lacks " << name << "@night";
            for (ThemeApplyer* a : list) ExpectRgb(a->Target()->GetColor(), theme.GetNamedColor(name, c.day), when + name);
        }
        // The board reads apart from its plate: cells lighter than the plate by day, darker at night.
        const rt::Color plate = theme.GetNamedColor("board", c.day), cell = theme.GetNamedColor("cell", c.day);
        // The plain sum of the channels serves as a rough brightness, enough to tell which of the
        // two is lighter.
        const float plateSum = plate.r + plate.g + plate.b, cellSum = cell.r + cell.g + cell.b;
        EXPECT_TRUE(c.day ? cellSum > plateSum : cellSum < plateSum) << when << "cells against the plate";
    }
}

TEST_F(BoardTheme, PieceTilesHaveALightRimOnlyAtNightAndPooledTilesComeOutInTheCurrentMode) {
    Load();
    s.h.StepSeconds(1.6f);
    // The tile pointers are kept to recognise the same objects after they have been through the
    // pool.
    std::vector<Combyx::Tile*> tiles;
    for (Combyx::Piece* p : board->OnBoardPieces())
        for (Combyx::Tile* t : p->m_tileList) tiles.push_back(t);
    ASSERT_FALSE(tiles.empty());
    for (Combyx::Tile* t : tiles) {
        ASSERT_NE(RimOf(*t), nullptr);
        EXPECT_EQ(RimOf(*t)->Alpha(), 0.0f) << "no rim by day";
    }
    // Asks for the night colour explicitly while the mode is still day, so it can serve as the
    // expected value later.
    const rt::Color night = themes->Current()->GetNamedColor("tileRim", false);
    // The channels sum to at most 3, so 2.4 demands an average above 0.8.
    EXPECT_GT(night.r + night.g + night.b, 2.4f) << "a light rim";
    EXPECT_GT(night.a, 0.3f);

    // Back to the pool by day; night falls while they wait, so no message reaches them.
    board->Prepare();
    SetMode(false);
    Load();  // no frame stepped: the tiles must come out right at once
    // Holds the tiles seen in both loads. If it stayed empty, the rim checks would have covered
    // new tiles only and shown nothing about pooled ones.
    std::set<Combyx::Tile*> reused;
    for (Combyx::Piece* p : board->OnBoardPieces())
        for (Combyx::Tile* t : p->m_tileList) {
            ASSERT_NE(RimOf(*t), nullptr);
            ExpectRgb(RimOf(*t)->GetColor(), night, "night rim");
            EXPECT_NEAR(RimOf(*t)->Alpha(), night.a, 1e-3f);
            if (std::find(tiles.begin(), tiles.end(), t) != tiles.end()) reused.insert(t);
        }
    EXPECT_FALSE(reused.empty()) << "the pool handed the tiles out again";

    // The empty cells fade in on their own; the appliers leave the opacity to them.
    const std::vector<ThemeApplyer*> cells = Applyers()["cell"];
    ASSERT_FALSE(cells.empty());
    bool fading = false;
    for (ThemeApplyer* a : cells) fading = fading || a->Target()->Alpha() < 0.5f;
    EXPECT_TRUE(fading);
    // If an applier wrote the theme colour's alpha as well, the fade would be overridden and cells
    // could show at full strength too early.
    s.h.StepSeconds(0.5f);
    for (ThemeApplyer* a : cells) EXPECT_LT(a->Target()->Alpha(), 0.9f) << "still fading after 0.5 s";

    SetMode(true);
    s.h.StepSeconds(ThemeApplyer::APPLY_SECONDS + 0.05f);
    for (Combyx::Piece* p : board->OnBoardPieces())
        for (Combyx::Tile* t : p->m_tileList) EXPECT_NEAR(RimOf(*t)->Alpha(), 0.0f, 1e-3f) << "gone again by day";
}

TEST_F(BoardTheme, HintGhostsStandOutFromTheCellsInEveryThemeByDayAndAtNight) {
    ASSERT_NE(themes, nullptr);
    Load();
    s.h.StepSeconds(1.6f);
    // No time is stepped in these loops, so hint colours must follow a new theme or mode at once
    // and not after a blend.
    for (size_t t = 0; t < themes->m_themes.size(); ++t)
        for (bool day : {true, false}) {
            themes->Set(static_cast<int32_t>(t));
            SetMode(day);
            const Kestu::UI::Theme& theme = themes->m_themes[t];
            // Read from the theme rather than from a cell's image, which may still be blending
            // from the previous round.
            const rt::Color c = theme.GetNamedColor("cell", day);
            const glm::vec4 cell(c.r, c.g, c.b, 1.0f);
            for (int32_t id = 0; id < Combyx::BoardPalette::BlockColorCount(); ++id)
                EXPECT_GE(Combyx::BoardPalette::Contrast(Combyx::BoardPalette::HintColor(id), cell),
                          Combyx::BoardPalette::HINT_CONTRAST - 1e-3f)
                    << theme.m_name << (day ? " day" : " night") << " piece " << id;
            // A ghost shown now carries that shade.
            ASSERT_TRUE(board->ShowHint(board->OnBoardPieces().front()));
            // The ghost just shown is the last in the list.
            const Combyx::Piece* ghost = board->HintPieces().back();
            const glm::vec4 want = Combyx::BoardPalette::HintColor(ghost->Id());
            for (const Combyx::Tile* tile : ghost->m_tileList)
                ExpectRgb(tile->m_image->GetColor(), rt::Color{want.r, want.g, want.b, 1}, theme.m_name + " ghost");
            // Cleared in every round, so the next ghost is created under the next theme and mode
            // instead of keeping this shade.
            board->ClearHints();
        }
}

/*
 * Checks how the board sandbox moves between levels: first a table of level numbers through the
 * static step function, then a live sandbox that is sent to a level without data and recovers
 * through the N key. The fixture puts the resource root, screen size and UI system in place before
 * a sandbox is built, and takes the UI down again afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/theme_manager.h"
#include "game/board/board_sandbox.h"
#include "game/board/play_board.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/ui/ui_system.h"
#include "support/harness_ui.h"

namespace {

struct SandboxFixture : ::testing::Test {
    testing_support::Harness h;
    static std::string Resources() { return std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources"; }
    SandboxFixture() {
        rt::Paths::SetResourceRoot(Resources());
        rt::Templates::SetResourceRoot(Resources());
        rt::Templates::ClearCache();
        rt::Screen::SetSize({1080, 1920});
        // h is a member, so its engine exists before this body runs and outlives the destructor
        // body that uninstalls the UI system.
        rt::UiSystem::Install(h.Engine(), nullptr);
    }
    ~SandboxFixture() override {
        rt::Templates::ClearCache();
        rt::UiSystem::Uninstall();
        rt::Input::Reset();
        rt::Screen::Reset();
    }
};

}  // namespace

TEST(BoardSandbox, NGoesToTheNextLevelAndBackToTheFirstAfterTheLast) {
    rt::Paths::SetResourceRoot(SandboxFixture::Resources());
    // Two runs of numbers end here, at 270 and at 9001; either end leads to 1, as does 99999
    // beyond both.
    const struct {
        int from, to;
    } cases[] = {{1, 2}, {269, 270}, {270, 1}, {9000, 9001}, {9001, 1}, {99999, 1}};
    for (const auto& c : cases) EXPECT_EQ(Combyx::BoardSandbox::NextLevel(c.from), c.to) << c.from;
}

TEST_F(SandboxFixture, AMissingLevelSaysSoOnScreenAndNStartsOver) {
    // A theme manager of its own keeps the sandbox from starting the whole start-up scene.
    rt::GameObject::Create("Themes")->AddComponent<Kestu::UI::ThemeManager>();
    Combyx::BoardSandbox sandbox(h.Engine());
    ASSERT_TRUE(sandbox.Valid());
    // The step table above sends 99999 to 1, so the N key below must land on level 1.
    sandbox.StartLevel(99999);
    EXPECT_FALSE(sandbox.LevelLoaded());
    EXPECT_NE(sandbox.Message().find("No data at the specified level."), std::string::npos) << sandbox.Message();
    EXPECT_TRUE(sandbox.Board().OnBoardPieces().empty());
    EXPECT_TRUE(sandbox.Key('n'));
    EXPECT_EQ(sandbox.Level(), 1);
    EXPECT_TRUE(sandbox.LevelLoaded());
    EXPECT_EQ(sandbox.Message(), "");
    EXPECT_FALSE(sandbox.Board().OnBoardPieces().empty());
}

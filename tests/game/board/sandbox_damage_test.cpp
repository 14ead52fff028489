// The sandbox's real board drawn by damage rectangles, frame after frame, against full redraws of
// the same frames, pixel for pixel.
#include <gtest/gtest.h>

#include <string>

#include "board_scene.h"
#include "framework/core/options.h"
#include "framework/ui/theme_manager.h"
#include "game/board/board_sandbox.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/tile.h"
#include "runtime/core/messenger.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/scene_camera.h"
#include "support/full_redraw.h"

namespace {

struct SandboxDamage : ::testing::Test {
    testing_support::Harness h;
    // One thread, so the frames compared are drawn the same way every run.
    rt::SoftwareRenderer renderer{glm::ivec2{540, 960}, 1};
    uint64_t stamp = 0;
    int drawn = 0, partial = 0;

    SandboxDamage() {
        Kestu::Options::SetIsDaylight(true);
        rt::Paths::SetResourceRoot(board_testing::Resources());
        rt::Templates::SetResourceRoot(board_testing::Resources());
        rt::Templates::ClearCache();
        rt::Input::Reset();
        rt::Screen::SetSize(renderer.OutputSize());
        rt::UiSystem::Install(h.Engine(), &renderer);
    }
    ~SandboxDamage() override {
        rt::UiSystem::Uninstall();
        rt::Templates::ClearCache();
        rt::Input::Reset();
        rt::Screen::Reset();
    }

    // Steps `frames` frames, each checked against the same frame drawn whole.
    void StepAndCompare(const std::string& what, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            const testing_support::RedrawDifference d = testing_support::DifferenceFromFullRedraw(renderer);
            ASSERT_EQ(d.pixels, 0) << what << " frame " << i << ": first at " << d.first.x << "," << d.first.y;
            if (renderer.FrameStamp() == stamp) continue;  // nothing changed, nothing drawn
            stamp = renderer.FrameStamp();
            ++drawn;
            if (testing_support::DrawnShare(renderer) < 1.0) ++partial;
        }
    }
    static glm::vec2 ScreenOf(glm::vec3 world) {
        return rt::SceneCamera::MainCamera(rt::Screen::Size()).WorldToScreen(glm::vec2(world));
    }
};

}  // namespace

TEST_F(SandboxDamage, EqualsAFullRedrawThroughFlyInDragHintNightAndResize) {
    Combyx::BoardSandbox sandbox(h.Engine());
    ASSERT_TRUE(sandbox.Valid());
    sandbox.StartLevel(12);
    ASSERT_TRUE(sandbox.LevelLoaded());
    StepAndCompare("fly-in", 96);

    // A tray piece lifted, dragged up over the board and let go where it does not fit.
    Combyx::Piece* piece = nullptr;
    for (Combyx::Piece* p : sandbox.Board().OnBoardPieces())
        if (!piece && !p->IsExtra() && p->m_status == Combyx::Piece::Status::OnBottom) piece = p;
    ASSERT_NE(piece, nullptr);
    const glm::vec2 from = ScreenOf(piece->CenterTile()->Position());
    const int before = partial;
    rt::Input::FeedPointerDown(0, from);
    StepAndCompare("press");
    for (int i = 1; i <= 12; ++i) {
        rt::Input::FeedPointerMove(0, from + glm::vec2(5.0f * float(i), -23.0f * float(i)));
        StepAndCompare("drag " + std::to_string(i));
    }
    rt::Input::FeedPointerUp(0, from + glm::vec2(60.0f, -276.0f));
    StepAndCompare("release", 40);
    EXPECT_GT(partial - before, 10) << "a drag should redraw parts of the frame";

    // A hint's ghosts fade in over the board.
    ASSERT_TRUE(sandbox.Key('h'));
    StepAndCompare("hint", 40);

    // Night: the theme recolours the backdrop, board and pieces over a few frames.
    Kestu::Options::SetIsDaylight(false);
    rt::Messenger::Broadcast(Kestu::UI::ThemeManager::LIGHT_ON_UPDATED, rt::Messenger::Mode::Optional);
    StepAndCompare("night", 30);

    // A resize: drawn anew at the new size and laid out again, then by damage again.
    renderer.Resize({600, 800});
    StepAndCompare("resized", 20);
    EXPECT_GT(drawn, 60);
    EXPECT_GT(partial, 20);
}

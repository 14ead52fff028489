// The play sub-scene on the shipped level 1 (three pieces) with the scripted pointer.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/flow/event_defines.h"
#include "game/flow/game_fixture.h"
#include "game/flow/play_subscene.h"
#include "runtime/core/frame_pacer.h"
#include "runtime/core/messenger.h"
#include "runtime/render/rect.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_image.h"

using Combyx::PlaySubscene;
using Combyx::PlayerManager;

namespace {

// A rectangle's corners on the screen, in pixels, through the camera its canvas is drawn with.
rt::Rect ScreenRect(const rt::RectTransform& r) {
    const rt::Canvas* canvas = r.gameObject().GetComponentInParent<rt::Canvas>();
    const rt::Camera cam = canvas ? canvas->ViewCamera(rt::Screen::Size()) : rt::SceneCamera::MainCamera(rt::Screen::Size());
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& c : r.WorldCorners()) {
        const glm::vec2 p = cam.WorldToScreen({c.x, c.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
bool Contains(const rt::Rect& outer, const rt::Rect& inner, float slack = 0.5f) {
    return inner.Min().x >= outer.Min().x - slack && inner.Min().y >= outer.Min().y - slack &&
           inner.Max().x <= outer.Max().x + slack && inner.Max().y <= outer.Max().y + slack;
}
bool Overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

struct PlayLevel : flow_testing::GameFixture {
    PlaySubscene* play = nullptr;
    std::vector<int32_t> drops;  // UPDATE_DROP_COUNT as it arrives

    // From the intro straight into level `level`, at the start of its "prepare".
    void Enter(int32_t level = 1) {
        ASSERT_TRUE(RunToMainScene());
        rt::Messenger::AddListener<int32_t>(Combyx::EventDefines::UPDATE_DROP_COUNT,
                                            std::function<void(int32_t)>([this](int32_t n) { drops.push_back(n); }), this);
        Manager()->Activate("Play", 0, Kestu::ArgumentList{level});
        play = dynamic_cast<PlaySubscene*>(Current());
        ASSERT_NE(play, nullptr);
    }
    void EnterAndReachPlay(int32_t level = 1) {
        Enter(level);
        ASSERT_GE(StepsUntil(PlaySubscene::STATE_PLAY), 0);
        h.StepSeconds(1.2f);  // the board's fly-in
    }
    ~PlayLevel() override { rt::Messenger::RemoveAllOf(this); }
};

TEST_F(PlayLevel, StatesLeaveAfterTheirStepCounts) {
    Enter();
    EXPECT_EQ(State(), "prepare");
    EXPECT_EQ(play->Level(), 1);
    EXPECT_EQ(StepsUntil("ready"), 11);
    EXPECT_EQ(StepsUntil("start"), 26);
    EXPECT_EQ(StepsUntil("play"), 6);
    h.StepSeconds(1.2f);
    for (Combyx::Piece* p : Pieces()) Place(p, false);
    ASSERT_GE(StepsUntil("end", 200), 0);
    EXPECT_EQ(StepsUntil("wait"), 76);
}

TEST_F(PlayLevel, TheIntroLoadsTheRecordOnEveryWayOut) {
    ASSERT_TRUE(RunToMainScene());
    ASSERT_FALSE(PlayerManager::IsValid());
    Manager()->Activate("Tutorial", 0);  // as the settings screen does, without a start
    EXPECT_TRUE(PlayerManager::IsValid());
}

TEST_F(PlayLevel, TimeCountsOnlyInPlayAndTheClearIsRecorded) {
    Enter();
    ASSERT_GE(StepsUntil("play"), 0);
    EXPECT_EQ(play->PlayTime(), 0.0f);
    Steps(50);
    EXPECT_NEAR(play->PlayTime(), 1.0f, 1e-4f);
    for (Combyx::Piece* p : Pieces()) Place(p, false);
    ASSERT_GE(StepsUntil("end", 200), 0);
    const float atEnd = play->PlayTime();
    Steps(100);
    EXPECT_EQ(State(), "wait");
    EXPECT_EQ(play->PlayTime(), atEnd);
    ASSERT_TRUE(PlayerManager::GetLevelInfo(1));
    EXPECT_FLOAT_EQ(PlayerManager::GetLevelInfo(1)->m_playTime, atEnd);
    EXPECT_EQ(PlayerManager::LastLevel(), 1);
}

// The windowed loop sleeps while nothing is due: what a level waits for must say when it comes
// due, or a still window shows a stopped clock, and no result, until the pointer moves. Its
// states step in fixed steps, which not every frame at the window's rate runs (a frame that
// input brings a sixtieth of a second after another, say).
TEST_F(PlayLevel, AStillBoardWakesTheLoopForItsClockAndItsResult) {
    EnterAndReachPlay();
    double now = 0;
    rt::FramePacer pacer(h.Engine(), [&now] { return now; }, 1.0 / 60.0);
    // Frames as the windowed loop paces them, with input (when `input`) now and then: two events
    // a frame apart every quarter of a second. False when the loop would sleep past `limit`
    // seconds (or for ever) before `done` holds.
    auto pace = [&](auto done, double limit, bool input) {
        int frame = 0;
        for (const double start = now; !done(); ++frame) {
            const double wait = std::max(pacer.SecondsToWait(), pacer.SecondsUntilFrameAllowed());
            if (now + wait - start > limit) return false;
            now += input ? std::min(wait, frame % 2 ? 1.0 / 60.0 : 0.25) : wait;
            pacer.Step();
        }
        return true;
    };
    pacer.Step();
    for (const bool input : {false, true}) {
        const int shown = static_cast<int>(play->PlayTime());
        EXPECT_TRUE(pace([&] { return static_cast<int>(play->PlayTime()) > shown + 1; }, 2.0 + 2 * STEP, input))
            << "the clock's next two seconds after " << shown << (input ? ", with input" : "");
    }
    for (Combyx::Piece* p : Pieces()) Place(p, false);
    ASSERT_GE(StepsUntil("end", 200), 0);
    EXPECT_TRUE(pace([] { return State() == "wait"; }, 1.5 + 2 * STEP, true)) << "the result, 1.5 s after the last piece";
}

// Placements as piece indices (a repeat lifts the placed piece and drops it back); `quick`
// releases without waiting, so drops are still pending when the board is complete.
struct RatingCase {
    const char* name;
    std::vector<int> placements;
    bool quick;
    int32_t rating;
};

class Rating : public PlayLevel, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(Rating, TakenFromEveryLandingAndFrozenAtTheEnd) {
    const RatingCase& c = GetParam();
    EnterAndReachPlay();
    const std::vector<Combyx::Piece*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (int i : c.placements) Place(pieces[static_cast<size_t>(i)], !c.quick);
    ASSERT_GE(StepsUntil("end", 200), 0);
    EXPECT_EQ(play->LandingCount(), static_cast<int32_t>(c.placements.size()));
    if (c.quick) {
        EXPECT_LT(drops.size(), c.placements.size()) << "drops were still pending at the end";
    }
    EXPECT_EQ(play->Rating(), c.rating);
    ASSERT_TRUE(PlayerManager::GetLevelInfo(1));
    EXPECT_EQ(PlayerManager::GetLevelInfo(1)->m_rating, c.rating) << "recorded as reached";
    Steps(100);
    ASSERT_EQ(State(), "wait");
    EXPECT_EQ(drops.size(), c.placements.size()) << "every drop was counted after all";
    EXPECT_EQ(play->Rating(), c.rating) << "the late drop counts do not change it";
}

INSTANTIATE_TEST_SUITE_P(
    PlaySubscene, Rating,
    ::testing::Values(RatingCase{"EachPieceOnce", {0, 1, 2}, false, 2},
                      RatingCase{"EachPieceOnceQuickly", {0, 1, 2}, true, 2},
                      RatingCase{"OneMoreThanPieces", {0, 0, 1, 2}, false, 1},
                      RatingCase{"OneMoreThanPiecesQuickly", {0, 1, 1, 2}, true, 1},
                      RatingCase{"ThreeTimesThePieces", {0, 0, 0, 0, 0, 0, 0, 1, 2}, false, 1},
                      RatingCase{"BeyondThreeTimes", {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayLevel, ALiftAfterCompletionChangesNothing) {
    EnterAndReachPlay();
    const std::vector<Combyx::Piece*> pieces = Pieces();
    for (Combyx::Piece* p : pieces) Place(p);
    ASSERT_EQ(State(), "end");
    const int32_t landings = play->LandingCount();
    Place(pieces[0]);  // the board may take it (or lock): either way the attempt is over
    EXPECT_EQ(play->Rating(), 2);
    EXPECT_EQ(play->LandingCount(), landings);
    Steps(100);
    ASSERT_EQ(State(), "wait");
    Place(pieces[1]);
    EXPECT_EQ(State(), "wait") << "a second completion does not re-enter the end";
    EXPECT_EQ(PlayerManager::GetLevelInfo(1)->m_rating, 2);
}

TEST_F(PlayLevel, ReplayAndNextStartAgainAtPrepare) {
    EnterAndReachPlay();
    for (Combyx::Piece* p : Pieces()) Place(p, false);
    ASSERT_GE(StepsUntil("wait"), 0);
    rt::Messenger::Broadcast(Combyx::EventDefines::REPLAY_LEVEL);
    EXPECT_EQ(State(), "prepare");
    EXPECT_EQ(play->Level(), 1);
    EXPECT_EQ(play->PlayTime(), 0.0f);
    rt::Messenger::Broadcast(Combyx::EventDefines::NEXT_LEVEL);
    EXPECT_EQ(play->Level(), 2) << "raised even in prepare";
    EXPECT_EQ(Board()->Level(), 1) << "but the board keeps the level it loaded";
}

// The board's first level in the main scene: its plate lies round the cells and its tray panel
// under the resting pieces, as on a board of its own.
TEST_F(PlayLevel, ThePlateHoldsTheCellsAndTheTrayPanelThePieces) {
    EnterAndReachPlay();
    Combyx::PlayBoard* board = Board();
    ASSERT_NE(board, nullptr);
    const auto* plate = dynamic_cast<const rt::RectTransform*>(&board->m_fieldBackdrop->transform());
    const auto* panel = dynamic_cast<const rt::RectTransform*>(board->m_trayPanel);
    ASSERT_TRUE(plate && panel);
    ASSERT_FALSE(board->Slots().empty());
    for (const auto& [pos, tile] : board->Slots())
        EXPECT_TRUE(Contains(ScreenRect(*plate), ScreenRect(dynamic_cast<const rt::RectTransform&>(tile->transform()))))
            << "cell " << pos.x << "," << pos.y;
    for (Combyx::Piece* p : board->OnBoardPieces())
        for (const Combyx::Tile* t : p->m_tileList)
            EXPECT_TRUE(Contains(ScreenRect(*panel), ScreenRect(dynamic_cast<const rt::RectTransform&>(t->transform()))))
                << "piece " << p->Id();
}

// Levels whose trays are wide and tall: no resting piece lies under the buttons at the bottom.
TEST_F(PlayLevel, TheTrayKeepsClearOfTheBottomButtons) {
    ASSERT_TRUE(RunToMainScene());
    for (int32_t level : {178, 199}) {
        Manager()->Activate("Play", 0, Kestu::ArgumentList{level});
        ASSERT_GE(StepsUntil(PlaySubscene::STATE_PLAY), 0) << level;
        h.StepSeconds(1.2f);
        Kestu::UI::UILayer* hud = Screen("LevelPlay");
        ASSERT_NE(hud, nullptr);
        ASSERT_FALSE(Pieces().empty()) << level;
        for (const char* name : {"Bottom/Reset", "Bottom/Hint"}) {
            const auto* button = dynamic_cast<const rt::RectTransform*>(hud->transform().Find(name));
            ASSERT_NE(button, nullptr) << name;
            for (Combyx::Piece* p : Board()->OnBoardPieces())
                for (const Combyx::Tile* t : p->m_tileList)
                    EXPECT_FALSE(Overlap(ScreenRect(*button), ScreenRect(dynamic_cast<const rt::RectTransform&>(t->transform()))))
                        << "level " << level << " piece " << p->Id() << " under " << name;
        }
    }
}

}  // namespace

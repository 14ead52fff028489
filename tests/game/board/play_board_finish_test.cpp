// The play board's finish: the lock after completion, a reset after it, flights that hold their
// cells, the snap in cell units and the layout on every screen shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/board_layout.h"
#include "game/board/board_palette.h"
#include "play_board_fixture.h"
#include "runtime/core/paths.h"
#include "runtime/render/rect.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_image.h"

using board_testing::PlayBoardFixture;
using board_testing::SMALL_LEVEL;
using Combyx::Piece;
using Status = Combyx::Piece::Status;

namespace {

int Count(const std::vector<std::string>& events, const std::string& e) {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}

glm::vec4 ColorOf(const Combyx::Tile* t) { return const_cast<Combyx::Tile*>(t)->Color(); }

}  // namespace

TEST_F(PlayBoardFixture, ACompleteLevelTakesNoMoreDragsAndCompletesOnce) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    PlaceAt(PieceById(1), {2, 1});
    ASSERT_TRUE(board->IsComplete());
    board->ClearBoard();
    h.StepSeconds(1.5f);

    // A placed piece and the extra piece in the tray both stay where they are.
    Piece* placed = PieceById(0);
    const glm::vec3 at = placed->transform().Position();
    Drag(placed, SlotWorld({2, 1}) + glm::vec3(3, 0, 0));
    EXPECT_EQ(placed->m_status, Status::OnBoard);
    EXPECT_NEAR(glm::distance(placed->transform().Position(), at), 0.0f, 1e-4f);
    EXPECT_TRUE(board->Slots().Find({1, 1})->IsCovered());
    Piece* extra = PieceById(2);
    Press(extra->CenterTile()->Position());
    EXPECT_EQ(extra->m_status, Status::OnBottom) << "not even lifted";
    Release(extra->CenterTile()->Position());
    EXPECT_EQ(Count(events, "COMPLETE"), 1);
    EXPECT_TRUE(board->GuideList().empty());

    // The next level takes drags again.
    Load(SMALL_LEVEL);
    EXPECT_FALSE(board->IsComplete());
    PlaceAt(PieceById(0), {1, 1});
    EXPECT_EQ(PieceById(0)->m_status, Status::OnBoard);
}

TEST_F(PlayBoardFixture, AResetAfterCompletionRestoresColoursCountsAndPlay) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    PlaceAt(PieceById(1), {2, 1});
    board->ClearBoard();
    h.StepSeconds(0.5f);  // the wave is halfway through: colours and sizes are changing
    events.clear();
    board->Reset();
    h.StepSeconds(1.5f);

    EXPECT_FALSE(board->IsComplete());
    EXPECT_EQ(board->MovingCount(), board->MaxBlock());
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 3"})) << "the count starts again and says so";
    for (Piece* p : board->OnBoardPieces()) {
        EXPECT_EQ(p->m_status, Status::OnBottom) << p->Id();
        for (const Combyx::Tile* t : p->m_tileList) {
            EXPECT_EQ(ColorOf(t), Combyx::BoardPalette::BlockColor(p->Id())) << "piece " << p->Id();
            EXPECT_NEAR(t->transform().LocalScale().x, 1.0f, 1e-5f);
        }
    }
    for (const auto& [pos, tile] : board->Slots()) EXPECT_FALSE(tile->IsTaken());

    // Played again, it completes again, once.
    events.clear();
    PlaceAt(PieceById(0), {1, 1});
    PlaceAt(PieceById(1), {2, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2", "COMPLETE", "DROP 1"}));
}

TEST_F(PlayBoardFixture, TwoQuickReleasesOntoTheSameCellsLandOnePiece) {
    Load(SMALL_LEVEL);
    Piece* first = PieceById(0);
    Piece* second = PieceById(2);  // the extra piece: the same vertical pair
    // The first flies from as far off as still snaps, so it is in the air while the second comes.
    const glm::vec3 off(0.0f, 0.9f * board->SnapRadius(), 0.0f);
    Drag(first, SlotWorld({1, 1}) + off, false);
    ASSERT_EQ(first->m_status, Status::OnTween);
    const glm::vec3 start = second->CenterTile()->Position();
    Press(start);
    const glm::vec3 finger = SlotWorld({1, 1}) - glm::vec3(0.0f, Combyx::PlayPiece::LIFT, 0.0f);
    MoveTo(finger);
    ASSERT_EQ(first->m_status, Status::OnTween) << "the fixture wants the first piece still flying";
    EXPECT_TRUE(board->GuideList().empty()) << "the cells it flies to are taken";
    Release(finger);
    h.StepSeconds(1.2f);

    EXPECT_EQ(first->m_status, Status::OnBoard);
    EXPECT_EQ(second->m_status, Status::OnBottom);
    EXPECT_EQ(first->m_positionOnBoard, (std::vector<glm::vec2>{{1, 1}, {1, 2}}));
    EXPECT_TRUE(second->m_positionOnBoard.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2"})) << "one landing, one count";
    for (const auto& [pos, tile] : board->Slots()) EXPECT_FALSE(tile->IsReserved());
}

TEST_F(PlayBoardFixture, TheSnapRadiusIsTheSamePartOfACellAtEveryFieldScale) {
    struct Case {
        float scale;
    } cases[] = {{0.5f}, {0.8f}, {1.0f}, {1.3f}};
    for (const Case& c : cases) {
        board->m_maxFieldScale = c.scale;
        Load(SMALL_LEVEL);
        ASSERT_NEAR(board->FieldScale(), c.scale, 1e-4f) << "the cap sets the scale here";
        EXPECT_NEAR(board->SnapRadius(), Combyx::Board::MATCH_DISTANCE * c.scale, 1e-5f);
        const float cell = glm::distance(SlotWorld({1, 1}), SlotWorld({1, 2}));
        EXPECT_NEAR(board->SnapRadius() / cell, 0.55f, 0.01f) << "about half a cell at " << c.scale;
        // World points and grid positions map both ways through the grid's rule at this scale.
        for (const auto& [pos, tile] : board->Slots()) {
            const glm::ivec2 cellPos = Combyx::HexGrid::ToCell(pos);
            EXPECT_EQ(board->WorldToGrid(tile->Position() + glm::vec3(0.3f * cell, 0.3f * cell, 0)), cellPos) << c.scale;
            EXPECT_NEAR(glm::distance(board->GridToWorld(cellPos), tile->Position()), 0.0f, 1e-4f) << c.scale;
        }
        struct Offset {
            float part;  // of the radius
            bool lands;
        } offsets[] = {{0.0f, true}, {0.95f, true}, {1.05f, false}};
        for (const Offset& o : offsets) {
            Piece* p = PieceById(0);
            // Sideways, towards the column with no slot, so no other slot is nearer.
            Drag(p, SlotWorld({1, 1}) + glm::vec3(-o.part * board->SnapRadius(), 0, 0));
            EXPECT_EQ(p->m_status, o.lands ? Status::OnBoard : Status::OnBottom) << c.scale << " at " << o.part;
            if (p->m_status == Status::OnBoard) board->Reset();
            h.StepSeconds(0.5f);
        }
    }
}

namespace {

struct Resolution {
    int width, height;
    rt::Rect safe;  // pixels, y up; empty: the whole screen
};

rt::Rect WorldSafeArea(glm::ivec2 screen) {
    const rt::Rect s = rt::Screen::SafeArea();
    const rt::Camera cam = rt::SceneCamera::MainCamera(screen);
    const glm::vec2 a = cam.ScreenToWorld({s.x, static_cast<float>(screen.y) - s.y});
    const glm::vec2 b = cam.ScreenToWorld({s.XMax(), static_cast<float>(screen.y) - s.YMax()});
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const rt::RectTransform& r, const rt::Rect& area, float margin) {
    const auto c = r.WorldCorners();
    return c[0].x >= area.x + margin && c[2].x <= area.XMax() - margin && c[0].y >= area.y + margin &&
           c[2].y <= area.YMax() - margin;
}

float Width(const rt::Transform& t) {
    const auto c = dynamic_cast<const rt::RectTransform&>(t).WorldCorners();
    return c[2].x - c[0].x;
}

}  // namespace

TEST_F(PlayBoardFixture, Level120FitsTheSafeAreaOfEveryScreenShape) {
    rt::Paths::SetResourceRoot(Resources());
    const Resolution cases[] = {
        {1080, 1440, {}},  // 3 : 4 tablet
        {1080, 1920, {}},
        {1080, 2340, {}},
        {1080, 2340, {0, 90, 1080, 2340 - 90 - 140}},  // a notch at the top, a gesture bar below
        {1080, 2520, {}},                              // 9 : 21
        {1920, 1080, {}},                              // landscape: a centred column
    };
    for (const Resolution& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + (c.safe.width > 0 ? " notched" : "");
        rt::Screen::SetSize({c.width, c.height});
        rt::Screen::SetSafeArea(c.safe.width > 0 ? std::optional<rt::Rect>(c.safe) : std::nullopt);
        board->Prepare();
        board->Load(120);
        h.StepSeconds(1.6f);
        ASSERT_FALSE(board->OnBoardPieces().empty()) << what;
        const rt::Rect safe = WorldSafeArea({c.width, c.height});
        // Ten of the board's units (0.1 world units at the reference scale) at least.
        const float margin = 0.1f;
        for (const auto& [pos, tile] : board->Slots())
            EXPECT_TRUE(Inside(dynamic_cast<const rt::RectTransform&>(tile->transform()), safe, margin))
                << what << " cell " << pos.x << "," << pos.y;
        float trayTile = 0.0f;
        for (Piece* p : board->OnBoardPieces())
            for (const Combyx::Tile* t : p->m_tileList) {
                EXPECT_TRUE(Inside(dynamic_cast<const rt::RectTransform&>(t->transform()), safe, margin))
                    << what << " piece " << p->Id();
                trayTile = Width(t->transform());
            }
        const auto* panel = dynamic_cast<const rt::RectTransform*>(board->m_trayPanel);
        const auto* plate = dynamic_cast<const rt::RectTransform*>(&board->m_fieldBackdrop->transform());
        ASSERT_TRUE(panel && plate);
        EXPECT_TRUE(Inside(*panel, safe, margin)) << what << ": the tray panel";
        EXPECT_TRUE(Inside(*plate, safe, margin)) << what << ": the board plate";
        EXPECT_GT(plate->WorldCorners()[0].y, panel->WorldCorners()[2].y) << what << ": the board above the tray, apart";
        const float cell = Width(board->Slots().begin()->second->transform());
        EXPECT_GE(trayTile / cell, Combyx::BoardLayout::MIN_TRAY_TO_CELL - 1e-3f) << what << ": tray pieces big enough to grab";
        // The tray uses the column's width: in portrait that is the safe area less its margins.
        EXPECT_LE(trayTile / cell, Combyx::BoardLayout::MAX_TRAY_TO_CELL + 1e-3f) << what << ": and smaller than a cell";
        // On a phone the tray uses the whole width, the safe area less its margins; a tablet or a
        // landscape screen has a centred column.
        if (c.height >= 1.7f * c.width)
            EXPECT_NEAR(Width(*panel), safe.width - 2.0f * Combyx::BoardLayout::MARGIN / Combyx::Board::UNITS_PER_WORLD, 0.02f)
                << what;
        else
            EXPECT_NEAR(panel->Position().x, safe.Center().x, 1e-3f) << what << ": centred";
    }
}

TEST(BoardLayout, SmallTraysGrowAndTheFieldTakesWhatIsLeft) {
    Combyx::BoardLayout::Input in;
    in.safeMin = {-540, -960};
    in.safeMax = {540, 960};
    in.plate = {300, 260};                       // a small board
    in.trayMin = {0, 0};
    in.trayMax = {200, 60};                      // three small pieces
    const auto r = Combyx::BoardLayout::Compute(in);
    EXPECT_FLOAT_EQ(r.fieldScale, in.maxFieldScale) << "a small board stays at its largest scale";
    EXPECT_NEAR(in.trayTileScale * r.trayScale / r.fieldScale, Combyx::BoardLayout::MAX_TRAY_TO_CELL, 1e-4f)
        << "its pieces grow to the largest size beside the cells";
    EXPECT_FLOAT_EQ(r.panelSize.x * r.trayScale, 1080 - 2 * Combyx::BoardLayout::MARGIN) << "the whole width";
    EXPECT_GT(r.trayScale, 1.0f) << "drawn larger than the tray layout's own size";

    // A tray as wide as the palette spans the width: the field gives way rather than leave the
    // pieces small beside its cells.
    in.plate = {500, 400};
    in.trayMax = {580, 290};
    const auto wide = Combyx::BoardLayout::Compute(in);
    EXPECT_TRUE(wide.trayAtWidth);
    EXPECT_NEAR(in.trayTileScale * wide.trayScale / wide.fieldScale, Combyx::BoardLayout::MIN_TRAY_TO_CELL, 1e-4f);
    EXPECT_LT(in.plate.x * wide.fieldScale, wide.fieldRoom.x);

    // A tall tray that only its height holds back grows past its usual share to reach the
    // pieces' least size.
    in.plate = {600, 500};
    in.trayMin = {0, 0};
    in.trayMax = {120, 400};
    const auto tall = Combyx::BoardLayout::Compute(in);
    EXPECT_FALSE(tall.trayAtWidth);
    EXPECT_NEAR(in.trayTileScale * tall.trayScale / tall.fieldScale, Combyx::BoardLayout::MIN_TRAY_TO_CELL, 1e-3f);
    EXPECT_GT(tall.panelSize.y * tall.trayScale, Combyx::BoardLayout::MAX_TRAY_SHARE * (tall.columnMax.y - tall.columnMin.y));
    EXPECT_LE(wide.fieldCenter.y + in.plate.y * wide.fieldScale / 2, in.safeMax.y - Combyx::BoardLayout::TOP_BAND + 1e-3f);
}

TEST(BoardLayout, TrayPlacesThatTouchAreDrawnApartByAFreeCell) {
    using P = glm::ivec2;
    struct Case {
        const char* what;
        std::vector<std::vector<P>> pieces;
        bool spread;
    } cases[] = {
        {"a free column between them already", {{{2, 2}, {2, 3}}, {{4, 2}, {4, 3}}}, false},
        {"side by side", {{{2, 2}, {2, 3}}, {{3, 2}, {3, 3}}}, true},
        {"one cell above another", {{{5, 1}}, {{5, 2}}}, true},
        {"a row of three touching", {{{2, 1}}, {{3, 1}}, {{4, 1}}, {{2, 3}, {3, 3}}}, true},
        {"a single piece", {{{0, 0}, {1, 0}, {1, 1}}}, false},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> spreads = Combyx::BoardLayout::TraySpreads(c.pieces);
        ASSERT_FALSE(spreads.empty()) << c.what;
        if (!c.spread) {
            EXPECT_EQ(spreads, std::vector<glm::vec2>{glm::vec2(1.0f)}) << c.what;
            continue;
        }
        // Every spread offered leaves a cell between any two cells of different pieces.
        for (const glm::vec2 s : spreads) {
            EXPECT_TRUE(s.x > 1.0f || s.y > 1.0f) << c.what;
            for (size_t i = 0; i < c.pieces.size(); ++i)
                for (size_t j = i + 1; j < c.pieces.size(); ++j) {
                    const glm::vec2 oi(Combyx::HexGrid::GetLocalPosition(c.pieces[i][0].x, c.pieces[i][0].y));
                    const glm::vec2 oj(Combyx::HexGrid::GetLocalPosition(c.pieces[j][0].x, c.pieces[j][0].y));
                    for (const P& a : c.pieces[i])
                        for (const P& b : c.pieces[j]) {
                            const glm::vec2 pa = glm::vec2(Combyx::HexGrid::GetLocalPosition(a.x, a.y)) + oi * (s - 1.0f);
                            const glm::vec2 pb = glm::vec2(Combyx::HexGrid::GetLocalPosition(b.x, b.y)) + oj * (s - 1.0f);
                            EXPECT_GE(glm::distance(pa, pb), 2.0f * Combyx::HexGrid::COLUMN_STEP - 0.5f)
                                << c.what << " at " << s.x << "," << s.y;
                        }
                }
        }
    }
}

TEST_F(PlayBoardFixture, TrayPiecesThatTouchInTheLevelRestACellApartOnEveryScreen) {
    // Four single cells whose tray places touch in a row: drawn apart either across or upwards.
    const char* level = R"({"cellData": ["0,1,0,0", "1,1,1,0", "2,1,2,0", "3,1,3,0"],
                            "pivotData": ["0,2,3", "1,3,3", "2,4,3", "3,5,3"]})";
    const glm::ivec2 screens[] = {{1080, 2340}, {1080, 1440}, {1920, 1080}};
    for (int i = 0; i < 3; ++i) {
        rt::Screen::SetSize(screens[i]);
        Load(level);
        const glm::vec2 spread = board->TraySpread();
        EXPECT_TRUE(spread.x > 1.0f || spread.y > 1.0f) << i;
        // A free cell between the resting pieces: two column steps of the tray's cells.
        const auto& pieces = board->OnBoardPieces();
        const float step = Width(pieces[0]->CenterTile()->transform()) * 0.75f;
        for (size_t a = 0; a < pieces.size(); ++a)
            for (size_t b = a + 1; b < pieces.size(); ++b)
                EXPECT_GE(glm::distance(pieces[a]->CenterTile()->Position(), pieces[b]->CenterTile()->Position()), 2.0f * step - 0.01f)
                    << i << ": pieces " << a << " and " << b;
        // Resting pieces lie on their backdrops wherever the spread put them, and still go there.
        for (Piece* p : board->OnBoardPieces()) {
            EXPECT_NEAR(glm::distance(p->transform().Position(), p->DeployAnchor()->Position()), 0.0f, 1e-4f) << i;
            EXPECT_NEAR(glm::distance(p->DeployPosition(), p->DeployAnchor()->Position()), 0.0f, 1e-4f) << i;
        }
    }
}

TEST_F(PlayBoardFixture, AnyBoardLaysAGhostOnItsCellsAndTakesItBack) {
    Load(SMALL_LEVEL);
    Combyx::Board& base = *board;  // the builder belongs to every board, the editor's too
    const std::vector<glm::vec2> cells{{2, 1}, {3, 1}};
    const size_t pieces = base.Pieces().size(), tiles = base.Tiles().size();
    Piece* ghost = base.CreateGhostOnCells(board->m_hintPiecesAnchor, cells, 1);
    ASSERT_NE(ghost, nullptr);
    ASSERT_EQ(ghost->m_tileList.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_NEAR(glm::distance(ghost->m_tileList[i]->Position(), SlotWorld(cells[i])), 0.0f, 1e-4f) << i;
    EXPECT_EQ(base.Pieces().size(), pieces + 1);
    base.DestroyGhost(ghost);
    EXPECT_EQ(base.Pieces().size(), pieces);
    EXPECT_EQ(base.Tiles().size(), tiles);
}

TEST_F(PlayBoardFixture, ATrayTouchGoesToThePieceWhoseHexagonHoldsIt) {
    // Where a neighbour's enlarged touch area lies over a piece's own hexagon (a tray too tangled
    // to be drawn apart), the event system may hand the touch to the neighbour; the board gives it
    // to the piece under the finger.
    Load(SMALL_LEVEL);
    Piece* a = PieceById(0);
    Piece* b = PieceById(1);
    const glm::vec3 onA = a->CenterTile()->Position();
    EXPECT_EQ(board->TouchTarget(b, glm::vec2(onA)), a);
    EXPECT_EQ(board->TouchTarget(a, glm::vec2(onA) + glm::vec2(0.2f * board->SnapRadius(), 0)), a) << "well inside its hexagon";
    // On no hexagon at all (the enlarged area's own margin) the event system's choice stands.
    const glm::vec3 beside = b->CenterTile()->Position() + glm::vec3(0.8f * Width(b->CenterTile()->transform()), 0, 0);
    EXPECT_EQ(board->TouchTarget(b, glm::vec2(beside)), b);
    // Placed pieces take their own touches only.
    PlaceAt(a, {1, 1});
    EXPECT_EQ(board->TouchTarget(a, glm::vec2(b->CenterTile()->Position())), a);
}

TEST_F(PlayBoardFixture, AResizeToTheSameShapeLeavesTheBoardWhereItWasOnScreen) {
    for (const bool finished : {false, true}) {
        rt::Screen::SetSize({1080, 1920});
        Load(SMALL_LEVEL);
        PlaceAt(PieceById(0), {1, 1});
        if (finished) {
            PlaceAt(PieceById(1), {2, 1});
            board->ClearBoard();
        }
        h.StepSeconds(1.5f);
        const auto where = [&] {
            std::vector<glm::vec3> at;
            for (const auto& [pos, tile] : board->Slots()) at.push_back(tile->transform().Position());
            for (Piece* p : board->OnBoardPieces())
                for (const Combyx::Tile* t : p->m_tileList) at.push_back(t->transform().Position());
            return at;
        };
        const std::vector<glm::vec3> before = where();
        rt::Screen::SetSize({1440, 2560});
        h.StepSeconds(0.5f);
        const std::vector<glm::vec3> after = where();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(glm::distance(after[i], before[i]), 0.0f, 1e-3f) << finished << " " << i;
    }
}

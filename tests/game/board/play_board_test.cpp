/*
 * Plays short games on a real board through a scripted pointer and stepped frames, and checks what
 * a player would see and hear. A typical test loads a level from JSON text, drags or places
 * pieces, lets time run, and then reads piece status, slot cover and the recorded events, sounds
 * and haptics. The recordings belong to the fixture and grow through a test, so several tests
 * clear them when only a later action counts. How far the clock is stepped matters too: landing,
 * counting and flying back happen at different moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "game/board/board_palette.h"
#include "framework/core/system_configure.h"
#include "game/board/level_data.h"
#include "game/progress/contents_configure.h"
#include "play_board_fixture.h"
#include "runtime/core/paths.h"
#include "runtime/core/resources.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/ui_image.h"

using board_testing::PlayBoardFixture;
using board_testing::SMALL_LEVEL;
using Combyx::Piece;
using Status = Combyx::Piece::Status;

namespace {
// Makes real strings of the literals, so a comparison with the recorded sounds goes by text, order
// and number: an extra or missing sound fails it too.
std::vector<std::string> Sounds(std::initializer_list<const char*> s) { return {s.begin(), s.end()}; }
}  // namespace

TEST_F(PlayBoardFixture, LoadBuildsSlotsStonesAndTheTray) {
    Load(SMALL_LEVEL);
    // Two needed pieces and one extra: the piece counts include the extra, while the slots are
    // just the four cells to be filled, two for piece 0 and two for piece 1.
    EXPECT_EQ(board->MaxBlock(), 3) << "the extra piece counts";
    EXPECT_EQ(board->MovingCount(), 3);
    EXPECT_EQ(board->Slots().size(), 4u) << "Normal cells only: no stone, no extra";
    EXPECT_FALSE(board->Slots().Contains({2, 2}));
    for (Piece* p : board->OnBoardPieces()) {
        EXPECT_EQ(p->m_status, Status::OnBottom);
        EXPECT_FLOAT_EQ(p->transform().LocalScale().x, Combyx::Board::SCALED_TILE);
        ASSERT_NE(p->DeployAnchor(), nullptr);
        EXPECT_EQ(p->DeployAnchor()->SlotPosition(), p->Pivot());
        EXPECT_NEAR(glm::distance(p->transform().Position(), p->DeployPosition()), 0.0f, 1e-5f) << "rests on its backdrop";
    }
    EXPECT_TRUE(PieceById(2)->IsExtra());
    // Cells fly in over the tray panel, not under it.
    EXPECT_GT(board->m_fieldAnchor->Parent()->GetSiblingIndex(), board->m_trayAnchor->GetSiblingIndex());
}

TEST_F(PlayBoardFixture, AColumnZeroLevelHasAFieldOneTileWide) {
    // All three cells stand in column 0, at rows 0 to 2, so a width taken from the highest column
    // number would come out as 0 instead of one tile's 84.
    Load(R"({"cellData": ["0,1,0,0", "0,1,0,1", "1,1,0,2"], "pivotData": ["0,1,1", "1,5,1"]})");
    EXPECT_FLOAT_EQ(board->FieldSize().x, 84.0f);
}

TEST_F(PlayBoardFixture, ADropCoversSlotsAndCountsOneTenthOfASecondLater) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    // The offset is sqrt(0.25² + 0.15²) = 0.29 units, flown in 29 ms, so about 10 units a second.
    // The last argument leaves the piece in flight, so its status can be read before it lands.
    Drag(p, SlotWorld({1, 1}) + glm::vec3(0.25f, 0.15f, 0.0f), false);  // near enough; a flight of 29 ms
    EXPECT_EQ(p->m_status, Status::OnTween);
    // Stops on the very step that lands the piece, since the squash and the uncounted landing
    // checked below last only a moment. The limit of 60 steps keeps a piece that fails to land
    // from hanging the test.
    for (int i = 0; i < 60 && p->m_status != Status::OnBoard; ++i) h.Step(1);
    ASSERT_EQ(p->m_status, Status::OnBoard);
    EXPECT_TRUE(board->Slots().Find({1, 1})->IsCovered());
    EXPECT_TRUE(board->Slots().Find({1, 2})->IsCovered());
    EXPECT_EQ(p->m_positionOnBoard, (std::vector<glm::vec2>{{1, 1}, {1, 2}}));
    EXPECT_GT(p->transform().LocalScale().x, 1.0f) << "it lands with a squash: wider";
    EXPECT_LT(p->transform().LocalScale().y, 1.0f) << "and flatter";
    EXPECT_TRUE(events.empty()) << "the count waits 0.1 s";
    EXPECT_EQ(sounds, Sounds({"pick", "drop"})) << "the pick-up has its own sound";
    EXPECT_EQ(haptics, 2) << "a light pulse at the pick-up and at the landing";
    h.StepSeconds(0.15f);
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2"}));
    EXPECT_TRUE(board->GuideList().empty());
    h.StepSeconds(0.15f);
    EXPECT_NEAR(p->transform().LocalScale().x, 1.0f, 1e-4f) << "then settles to the cells' size";
    EXPECT_NEAR(p->transform().LocalScale().y, 1.0f, 1e-4f);
}

TEST_F(PlayBoardFixture, DragGuidesShowWhileThePieceWouldFit) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    const glm::vec3 start = p->CenterTile()->Position();
    Press(start);
    // Held a little off its place, as a finger does: the guides still sit on the cells themselves.
    MoveTo(SlotWorld({1, 1}) - glm::vec3(0, Combyx::PlayPiece::LIFT, 0) + glm::vec3(0.6f, 0.3f, 0) * board->SnapRadius());
    // One guide for each cell the piece would cover, (1, 1) and then (1, 2); the loop below relies
    // on that order.
    ASSERT_EQ(board->GuideList().size(), 2u);
    const glm::vec4 shade = Combyx::BoardPalette::HintColor(p->Id());
    const glm::vec2 cells[] = {{1, 1}, {1, 2}};
    for (size_t i = 0; i < 2; ++i) {
        rt::GameObject* g = board->GuideList()[i];
        EXPECT_NEAR(glm::distance(g->transform().Position(), SlotWorld(cells[i])), 0.0f, 1e-4f) << i;
        const auto* image = g->GetComponent<rt::UiImage>();
        // A guide lies over the cells, so one that took touches could catch those meant for what
        // is beneath it.
        EXPECT_FALSE(image->RaycastTarget());
        EXPECT_NEAR(image->GetColor().r, shade.r, 1e-5f) << "in the piece's colour";
        EXPECT_NEAR(image->GetColor().a, Combyx::PlayBoard::GUIDE_ALPHA, 1e-5f) << "at reduced opacity";
        // Drawn above the cells (a later sibling in the field) and below the held piece (the drag
        // region comes after the whole field).
        EXPECT_GT(board->m_guideLayerAnchor->GetSiblingIndex(), board->m_backgroundTilesAnchor->GetSiblingIndex());
    }
    EXPECT_EQ(p->transform().Parent(), board->m_dragRegion);
    EXPECT_GT(board->m_dragRegion->GetSiblingIndex(), board->m_fieldAnchor->Parent()->GetSiblingIndex());
    // Moving on over the same fit keeps the very guides shown: nothing to draw again.
    const std::vector<rt::GameObject*> shown = board->GuideList();
    // The piece shifts by 0.6 and 0.3 of the snap radius, but its fit stays at (1, 1). Comparing
    // pointers shows that the same objects remain, not equal new ones.
    MoveTo(SlotWorld({1, 1}) - glm::vec3(0, Combyx::PlayPiece::LIFT, 0));
    EXPECT_EQ(board->GuideList(), shown);
    MoveTo(SlotWorld({1, 1}) - glm::vec3(0, Combyx::PlayPiece::LIFT + 2.0f, 0));
    EXPECT_TRUE(board->GuideList().empty());
    Release(start);
}

TEST_F(PlayBoardFixture, FailedDropsFlyBackWithCancel) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(1);
    const glm::vec3 home = p->DeployPosition();
    struct Case {
        const char* what;
        // Where the piece's centre should end, not the finger, which is LIFT below it. Adding LIFT
        // in the first case therefore leaves the finger on the spot where it pressed.
        glm::vec3 target;
    } cases[] = {
        {"released without moving", p->CenterTile()->Position() + glm::vec3(0, Combyx::PlayPiece::LIFT, 0)},
        {"nearest free slot does not fit (the stone)", SlotWorld({1, 1})},
        {"far from every slot", SlotWorld({3, 1}) + glm::vec3(2.0f, 0, 0)},
    };
    // One piece runs through all the cases, so a drop that leaves a wrong place, scale or status
    // behind also spoils the next case.
    for (const auto& c : cases) {
        sounds.clear();
        Drag(p, c.target);
        EXPECT_EQ(p->m_status, Status::OnBottom) << c.what;
        EXPECT_EQ(sounds, Sounds({"pick", "cancel"})) << c.what;
        EXPECT_NEAR(glm::distance(p->transform().Position(), home), 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(p->transform().LocalScale().x, Combyx::Board::SCALED_TILE, 1e-4f) << c.what;
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board->MovingCount(), 3);
}

TEST_F(PlayBoardFixture, AFitFoundEarlierDoesNotCountWhenTheLastMoveFailed) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    const glm::vec3 lift(0, Combyx::PlayPiece::LIFT, 0);
    Press(p->CenterTile()->Position());
    // This move finds a fit at (1, 1); the next, 3 units to the right, finds none. If the release
    // used the remembered fit, the piece would jump to (1, 1) and cover it.
    MoveTo(SlotWorld({1, 1}) - lift);
    MoveTo(SlotWorld({1, 1}) - lift + glm::vec3(3, 0, 0));
    Release(SlotWorld({1, 1}) - lift + glm::vec3(3, 0, 0));
    h.StepSeconds(1.0f);
    EXPECT_EQ(p->m_status, Status::OnBottom);
    EXPECT_FALSE(board->Slots().Find({1, 1})->IsCovered());
}

TEST_F(PlayBoardFixture, PickingUpAPlacedPieceUncoversAtOnceAndARedropCountsAgain) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    PlaceAt(p, {1, 1});
    Press(p->CenterTile()->Position());
    EXPECT_EQ(p->m_status, Status::Dragging);
    // The slots are freed at the press, before any move. Otherwise the piece would block its own
    // cells and could not be dropped back on them.
    EXPECT_FALSE(board->Slots().Find({1, 1})->IsCovered());
    EXPECT_FALSE(board->Slots().Find({1, 2})->IsCovered());
    EXPECT_TRUE(p->m_positionOnBoard.empty());
    const glm::vec3 back = SlotWorld({1, 1}) - glm::vec3(0, Combyx::PlayPiece::LIFT, 0);
    MoveTo(back);
    Release(back);
    h.StepSeconds(1.0f);
    EXPECT_EQ(p->m_status, Status::OnBoard);
    EXPECT_TRUE(board->Slots().Find({1, 2})->IsCovered());
    // The count goes by landings: the pick-up sends no event and gives nothing back, so the same
    // piece takes it from 3 to 2 and then to 1.
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2", "DROP 1"}));
}

TEST_F(PlayBoardFixture, ReleasingAPlacedPieceWithoutMovingSendsItToTheTray) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    PlaceAt(p, {1, 1});
    sounds.clear();
    // The finger stays where it pressed, and the piece goes to the tray although its old cells are
    // free again: without a move there is no new fit to land on.
    Drag(p, p->CenterTile()->Position() + glm::vec3(0, Combyx::PlayPiece::LIFT, 0));
    EXPECT_EQ(p->m_status, Status::OnBottom);
    EXPECT_EQ(sounds, Sounds({"pick", "cancel"}));
    EXPECT_FALSE(board->Slots().Find({1, 1})->IsCovered());
}

TEST_F(PlayBoardFixture, ResetReturnsOnlyPlacedPieces) {
    Load(SMALL_LEVEL);
    board->Reset();
    EXPECT_EQ(sounds, Sounds({"restore"})) << "also with nothing placed";
    for (Piece* p : board->OnBoardPieces()) EXPECT_EQ(p->m_status, Status::OnBottom);

    Piece* p = PieceById(1);
    PlaceAt(p, {2, 1});
    sounds.clear();
    board->Reset();
    // Checked before another frame is stepped: the slots are free at once, while the piece still
    // has its way back to fly.
    EXPECT_EQ(p->m_status, Status::OnTween);
    EXPECT_FALSE(board->Slots().Find({2, 1})->IsCovered());
    h.StepSeconds(0.8f);
    EXPECT_EQ(p->m_status, Status::OnBottom);
    EXPECT_NEAR(glm::distance(p->transform().Position(), p->DeployPosition()), 0.0f, 1e-4f);
    EXPECT_EQ(p->transform().Parent(), board->m_pieceBottomAnchor);
    EXPECT_EQ(sounds, Sounds({"restore"}));
}

TEST_F(PlayBoardFixture, TheLastDropCompletesBeforeItIsCountedAndExtrasMayStay) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    PlaceAt(PieceById(1), {2, 1});
    // The completion is sent at the landing and the count 0.1 s later, which puts COMPLETE before
    // DROP 1. The last count is 1 and not 0, for the extra piece is still in the tray.
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2", "COMPLETE", "DROP 1"}));
    EXPECT_EQ(PieceById(2)->m_status, Status::OnBottom);
}

TEST_F(PlayBoardFixture, AnExtraPieceCoversSlotsLikeAnyOther) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(2), {1, 1});
    EXPECT_EQ(PieceById(2)->m_status, Status::OnBoard);
    EXPECT_TRUE(board->Slots().Find({1, 2})->IsCovered());
    // Piece 0 stays in the tray, yet the board completes: what matters is that the four slots are
    // covered, not which pieces cover them.
    PlaceAt(PieceById(1), {2, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"DROP 2", "COMPLETE", "DROP 1"}));
}

TEST_F(PlayBoardFixture, QuickClickNeverLeavesThePieceLifted) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    // A single step separates the clicks, which leaves the piece little time to settle, so a press
    // can meet it still on its way back.
    for (int i = 0; i < 3; ++i) {
        Press(p->CenterTile()->Position());
        Release(p->CenterTile()->Position());
        h.Step(1);
    }
    h.StepSeconds(0.5f);
    EXPECT_EQ(p->m_status, Status::OnBottom);
    EXPECT_NEAR(glm::distance(p->transform().Position(), p->DeployPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(p->transform().LocalScale().x, Combyx::Board::SCALED_TILE, 1e-4f);
}

TEST_F(PlayBoardFixture, NothingFromTheLastLevelLandsOnTheNext) {
    Load(SMALL_LEVEL);
    // One piece lands, another is still in flight, when the level is prepared again.
    PlaceAt(PieceById(1), {2, 1}, false);
    // At 10 units a second, 0.38 units take 38 ms. Piece 1 was dropped on its slot without an
    // offset, so it lands first.
    Drag(PieceById(0), SlotWorld({1, 1}) + glm::vec3(0.0f, 0.38f, 0.0f), false);  // a flight of 38 ms
    for (int i = 0; i < 60 && PieceById(1)->m_status != Status::OnBoard; ++i) h.Step(1);
    ASSERT_EQ(PieceById(1)->m_status, Status::OnBoard);
    ASSERT_NE(PieceById(0)->m_status, Status::OnBoard) << "the fixture wants one piece still flying";
    // At this moment piece 1 has a count waiting and piece 0 a landing to come. Both belong to the
    // old level and have to end here.
    board->Prepare();
    board->LoadImpl(Combyx::LevelData::Parse(SMALL_LEVEL, "test"));
    h.StepSeconds(2.0f);
    EXPECT_TRUE(events.empty()) << "no count, no completion from the old level";
    EXPECT_EQ(board->MovingCount(), 3);
    for (const auto& [pos, tile] : board->Slots()) EXPECT_FALSE(tile->IsCovered());
    for (Piece* p : board->OnBoardPieces()) {
        EXPECT_EQ(p->m_status, Status::OnBottom);
        EXPECT_NEAR(glm::distance(p->transform().Position(), p->DeployPosition()), 0.0f, 1e-4f);
    }
}

TEST_F(PlayBoardFixture, ReplayingALevelMakesNoNewObjects) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    board->ShowHint();
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    board->ShowHint();
    // Taken after two whole rounds, once objects kept for reuse exist, and with a piece placed and
    // a hint shown. The loop ends in the same state, so any growth comes from replaying.
    const size_t objects = h.Engine().ObjectCount();
    for (int i = 0; i < 3; ++i) {
        Load(SMALL_LEVEL);
        PlaceAt(PieceById(0), {1, 1});
        board->ShowHint();
    }
    EXPECT_EQ(h.Engine().ObjectCount(), objects);
}

TEST_F(PlayBoardFixture, TheWaveRunsFromTheHighestCellsToTheOrigin) {
    Load(SMALL_LEVEL);
    PlaceAt(PieceById(0), {1, 1});
    PlaceAt(PieceById(1), {2, 1});
    sounds.clear();
    const auto tiles = board->GetTileOnBoard();
    ASSERT_EQ(tiles.size(), 4u);
    board->ClearBoard();
    EXPECT_EQ(sounds, Sounds({"clear"}));
    h.StepSeconds(1.5f);
    const glm::vec4 main = Combyx::BoardPalette::ThemeMainColor();
    for (auto* t : tiles) EXPECT_NEAR(glm::distance(t->Color(), main), 0.0f, 1e-4f);
}

TEST_F(PlayBoardFixture, AWholeShippedLevelCompletesOnce) {
    // Points at the assets in the source tree, so this level comes from a real file and not from
    // text in the test.
    rt::Paths::SetResourceRoot(std::filesystem::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources");
    board->Prepare();
    board->Load(1);
    h.StepSeconds(1.6f);
    ASSERT_FALSE(board->OnBoardPieces().empty());
    for (Piece* p : board->OnBoardPieces())
        if (!p->IsExtra()) PlaceAt(p, p->m_center);
    int completes = 0;
    for (const auto& e : events) completes += e == "COMPLETE";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(events.back(), "DROP 0");
}

TEST_F(PlayBoardFixture, MissingOrBrokenLevelFilesLoadNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "combyx_board_levels";
    std::filesystem::create_directories(dir / "Levels");
    // Three ways to have no level: number 2 is not JSON, number 3 is an empty file and number 4
    // has no file at all. All must end in an empty board and the same message.
    std::ofstream(dir / "Levels/level_0002.json") << "not json at all";
    std::ofstream(dir / "Levels/level_0003.json") << "";
    rt::Paths::SetResourceRoot(dir);
    std::vector<std::string> boxes;
    Combyx::BoardFeedback::SetMessageBox(
        [&](std::string_view title, std::string_view text) { boxes.push_back(std::string(title) + "|" + std::string(text)); });
    for (int level : {2, 3, 4}) {
        board->Prepare();
        board->Load(level);
        EXPECT_TRUE(board->OnBoardPieces().empty()) << level;
        EXPECT_TRUE(board->Slots().empty()) << level;
    }
    EXPECT_EQ(boxes, std::vector<std::string>(3, "warning|No data at the specified level."));
    std::filesystem::remove_all(dir);
}

namespace {
// Corners 0 and 2 are opposite, so their difference gives the size in world units, with the
// parents' scales applied. The cast to a reference throws on a transform that is not a
// RectTransform.
float WorldWidth(const rt::Transform& t) {
    const auto c = dynamic_cast<const rt::RectTransform&>(t).WorldCorners();
    return c[2].x - c[0].x;
}
float WorldHeight(const rt::Transform& t) {
    const auto c = dynamic_cast<const rt::RectTransform&>(t).WorldCorners();
    return c[2].y - c[0].y;
}
// `cols` × `rows` cells from (0, 0), all of one piece.
std::string Block(int cols, int rows) {
    // Goes column by column, with a comma before all entries but the first: 2 × 1 gives the cells
    // "0,1,0,0" and "0,1,1,0".
    std::string cells;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            cells += (cells.empty() ? "\"0,1," : ",\"0,1,") + std::to_string(c) + "," + std::to_string(r) + "\"";
    return "{\"cellData\": [" + cells + "], \"pivotData\": [\"0,8,3\"]}";
}
}  // namespace

TEST_F(PlayBoardFixture, TheFieldFillsTheRoomAboveTheTrayUpToItsLargestScale) {
    const auto* room = dynamic_cast<const rt::RectTransform*>(board->m_fieldAnchor->Parent());
    ASSERT_NE(room, nullptr);
    struct Case {
        const char* what;
        int cols, rows;
        bool capped;
    } cases[] = {{"a single cell stays at the largest scale", 1, 1, true},
                 {"a full 9 × 7 board fills the room", 9, 7, false}};
    for (const auto& c : cases) {
        Load(Block(c.cols, c.rows));
        const float roomWidth = WorldWidth(*room);
        const float plate = WorldWidth(board->m_fieldBackdrop->transform());
        if (c.capped) EXPECT_FLOAT_EQ(board->FieldScale(), board->m_maxFieldScale) << c.what;
        // Not capped: it meets the room's sides or its top and bottom, whichever binds.
        else
            EXPECT_NEAR(std::max(plate / roomWidth, WorldHeight(board->m_fieldBackdrop->transform()) / WorldHeight(*room)), 1.0f, 1e-3f)
                << c.what;
        EXPECT_LE(WorldHeight(board->m_fieldBackdrop->transform()), WorldHeight(*room) + 1e-3f) << c.what;
        EXPECT_LE(plate, roomWidth + 1e-3f) << c.what;
        // The plate sits centred in the room whatever the level's size.
        EXPECT_NEAR(board->m_fieldBackdrop->transform().Position().x, room->Position().x, 1e-3f) << c.what;
    }
}

TEST_F(PlayBoardFixture, ALiftedPieceIsAsBigAsTheCellsAndFliesBackToItsTraySize) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    // Measured in world units, since field and tray scale their tiles differently and local scales
    // alone could not be compared.
    const float cell = WorldWidth(board->Slots().Find({1, 1})->transform());
    const float inTray = WorldWidth(p->CenterTile()->transform());
    EXPECT_GT(cell, inTray) << "the field is drawn larger than the tray";
    Press(p->CenterTile()->Position());
    h.StepSeconds(0.1f);
    EXPECT_NEAR(WorldWidth(p->CenterTile()->transform()), cell * Combyx::PlayPiece::LIFT_SCALE, 1e-3f)
        << "held, a little larger than the cells";
    ASSERT_EQ(dynamic_cast<Combyx::PlayPiece*>(p)->Shadows().size(), p->m_tileList.size());
    for (const Combyx::Tile* s : dynamic_cast<Combyx::PlayPiece*>(p)->Shadows())
        EXPECT_TRUE(s->gameObject().ActiveSelf()) << "held, over its shadow";
    Release(p->CenterTile()->Position());
    h.StepSeconds(1.0f);
    EXPECT_EQ(p->m_status, Status::OnBottom);
    EXPECT_NEAR(WorldWidth(p->CenterTile()->transform()), inTray, 1e-3f);
    EXPECT_NEAR(p->transform().LocalScale().x, Combyx::Board::SCALED_TILE, 1e-4f);

    PlaceAt(p, {1, 1});
    EXPECT_NEAR(WorldWidth(p->CenterTile()->transform()), cell, 1e-3f) << "landed, it covers its cells exactly";
}

TEST_F(PlayBoardFixture, ATrayPieceTakesTouchesOverTwiceItsTileSize) {
    Load(SMALL_LEVEL);
    Piece* p = PieceById(0);
    Combyx::Tile* tile = p->CenterTile();
    const float drawn = WorldWidth(tile->transform());
    EXPECT_NEAR(WorldWidth(*tile->m_rectTransform), 2.0f * drawn, 1e-4f);
    // Asks for the extension a second time; the result may not build on the size the rectangle
    // already has.
    tile->ExtendGuide(true);
    EXPECT_NEAR(WorldWidth(*tile->m_rectTransform), 2.0f * drawn, 1e-4f) << "twice, not four times";
    // Beside the hexagon, inside the doubled rectangle (the pair is vertical: left of it is free).
    const glm::vec3 beside = tile->Position() - glm::vec3(0.8f * drawn, 0.0f, 0.0f);
    // With a drawn width of 1 the tile reaches 0.5 from its centre and the doubled rectangle 1.0,
    // so a point at 0.8 hits only the extension. On the board, where the extension is gone, the
    // same 0.8 hits nothing.
    EXPECT_EQ(PieceUnder(beside), p);
    PlaceAt(p, {1, 1});
    EXPECT_NEAR(WorldWidth(*tile->m_rectTransform), WorldWidth(tile->transform()), 1e-4f) << "on the board: the tile's own size";
    EXPECT_EQ(PieceUnder(tile->Position() - glm::vec3(0.8f * WorldWidth(tile->transform()), 0.0f, 0.0f)), nullptr);
}

TEST_F(PlayBoardFixture, AvailableLevelsByFileInDebugModeAndByTheConfigurationOtherwise) {
    rt::Paths::SetResourceRoot(Resources());
    EXPECT_FALSE(Combyx::Board::IsAvailableLevel(1)) << "without a contents configuration nothing is available";
    auto* contents = rt::GameObject::Create("Contents")->AddComponent<Combyx::ContentsConfigure>();
    contents->m_maxLevel = 240;
    auto* go = rt::GameObject::Create("SystemConfigure", nullptr, false);
    auto* system = go->AddComponent<Kestu::Sys::SystemConfigure>();
    go->SetActive(true);
    struct Case {
        bool debug;
        int level;
        bool available;
    } cases[] = {
        {false, 240, true}, {false, 241, false},  // a file for 241 is shipped, but the configuration ends at 240
        {false, 5000, false}, {true, 241, true}, {true, 270, true}, {true, 271, false}, {true, 9001, true},
    };
    for (const Case& c : cases) {
        // The flag changes between cases on the same component. With it off the configured maximum
        // decides; with it on the level's file does, so 241 turns available and 271 stays out.
        system->m_isDebugMode = c.debug;
        EXPECT_EQ(Combyx::Board::IsAvailableLevel(c.level), c.available) << (c.debug ? "debug " : "") << c.level;
    }
}

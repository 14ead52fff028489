/*
 * Drives the level editor's board with clicks and drags, and checks three things against one
 * another: the cells of the grid, the pieces rebuilt from them in the palette, and the model that
 * holds the level. The fixture builds the scene before the board and prepares the board once; a
 * test then loads a level or paints on the empty grid. Saving goes through a replaceable writer.
 * Checking and generating are started and then awaited by stepping frames, because their results
 * come later through callbacks.
 */
#include "game/editor/edit_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/board_feedback.h"
#include "game/board/level_data.h"
#include "game/board/piece.h"
#include "game/board/tile.h"
#include "game/board/level_generator.h"
#include "game/editor/edit_piece.h"
#include "game/editor/level_saver.h"
#include "game/editor/edit_tile.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"
#include "support/harness_ui.h"
#include "game/board/board_scene.h"
#include "support/log_capture.h"

using Combyx::EditBoard;
using Combyx::EditModel;
using Combyx::EditTile;
using Combyx::Piece;
using Combyx::TileType;

namespace {

// The edit board from its template on a 1080 × 1920 screen with a pool, the event system and the
// harness's scripted pointer; sounds are recorded.
struct EditBoardTest : ::testing::Test {
    testing_support::Harness h;
    EditBoard* board = nullptr;
    std::vector<std::string> sounds;

    static std::string Resources() { return board_testing::Resources(); }

    EditBoardTest() {
        board_testing::SetUpBoardScene(h);
        board = EditBoard::Instantiate();
        // The player holds a pointer to the fixture, so the destructor resets the feedback before
        // `sounds` is destroyed.
        Combyx::BoardFeedback::SetSoundPlayer([this](std::string_view s) { sounds.emplace_back(s); });
        board->Prepare();
        h.Step();
    }
    ~EditBoardTest() override {
        // Undoes settings that would outlive the test, such as a failing writer. Being in the
        // destructor, it also runs when an assertion has ended the test early.
        Combyx::LevelSaver::SetWriter({});
        Combyx::BoardFeedback::ResetAll();
        rt::Templates::ClearCache();
        rt::Templates::SetResourceRoot({});
        rt::UiSystem::Uninstall();
        rt::Input::Reset();
        rt::Screen::Reset();
    }

    void Load(const std::string& json) {
        board->Prepare();
        board->LoadImpl(Combyx::LevelData::Parse(json, "test"));
        h.Step();
    }
    // Both helpers use the tile they find without a null check, so the cell must lie inside the 9
    // × 7 grid here and inside the 17 × 7 palette below.
    glm::vec3 CellWorld(glm::ivec2 cell) const { return board->EditTileAt(cell)->Position(); }
    glm::vec3 PaletteWorld(glm::ivec2 cell) const { return board->PaletteSlots().Find(glm::vec2(cell))->Position(); }
    void ClickCell(glm::ivec2 cell) {
        h.PressWorld(glm::vec2(CellWorld(cell)));
        h.ReleaseWorld(glm::vec2(CellWorld(cell)));
    }
    // Drags the piece by its centre tile so that the tile ends at `to` (world) and lets it fly.
    void DragPiece(Piece* piece, const glm::vec3& to, float settle = 2.0f) {
        const glm::vec3 from = piece->CenterTile()->Position();
        h.PressWorld(glm::vec2(from));
        // Goes by way of the midpoint, so the piece gets two moves, the last of them at the
        // target. With `settle` 0 the caller gets the piece still in flight.
        h.MoveTo(h.WorldToScreen(glm::vec2((from + to) / 2.0f)));
        h.MoveTo(h.WorldToScreen(glm::vec2(to)));
        h.ReleaseWorld(glm::vec2(to));
        h.StepSeconds(settle);
    }
};

constexpr float NEAR = 1e-3f;

}  // namespace

TEST_F(EditBoardTest, PrepareLaysOutTheGridColumnByColumnAndThePalette) {
    // 9 columns of 7 rows: a tile's index is column * 7 + row, so 10 is (1, 3) and 62 is (8, 6),
    // the last. The palette has 17 columns of 7, which makes 119.
    ASSERT_EQ(board->EditTiles().size(), 63u);
    EXPECT_EQ(board->EditTiles()[1]->SlotPosition(), glm::vec2(0, 1));
    EXPECT_EQ(board->EditTiles()[7]->SlotPosition(), glm::vec2(1, 0));
    EXPECT_EQ(board->EditTiles()[62]->SlotPosition(), glm::vec2(8, 6));
    EXPECT_EQ(board->Slots().size(), 63u);
    EXPECT_EQ(board->PaletteSlots().size(), 119u);
    EXPECT_EQ(board->EditTiles()[10]->m_positionText->GetText(), "1,3");
    EXPECT_FALSE(board->EditTiles()[10]->IsActive());
    // Palette cells sit at tray scale on the tray's own grid.
    const Combyx::Tile* p = board->PaletteSlots().Find({16, 6});
    EXPECT_FLOAT_EQ(p->transform().LocalScale().x, EditBoard::SCALED_TILE);
    EXPECT_NEAR(p->transform().LocalPosition().x, EditBoard::GetLocalPosition(16, 6).x * EditBoard::SCALED_TILE, NEAR);
    // Prepare again starts over and resets the selection.
    board->SetPieceType(4);
    board->Prepare();
    EXPECT_EQ(board->EditTiles().size(), 63u);
    EXPECT_EQ(board->PaletteSlots().size(), 119u);
    EXPECT_EQ(board->PieceType(), 0);
}

TEST_F(EditBoardTest, ClicksPaintCellsAndShowTheRebuiltPieceAtItsCentreInThePalette) {
    board->SetEditMode(EditBoard::Mode::Piece);
    board->SetPieceType(1);
    ClickCell({2, 5});
    ClickCell({1, 5});
    EXPECT_EQ(board->EditTileAt({1, 5})->Type(), TileType::Normal);
    EXPECT_TRUE(board->EditTileAt({1, 5})->IsActive());
    ASSERT_EQ(board->Pieces().size(), 1u);
    Piece* piece = board->Pieces().front();
    EXPECT_EQ(piece->Id(), 1);
    // The centre is (1, 5) although (2, 5) was painted first: the cells are taken column by
    // column, not in the order of the clicks.
    EXPECT_EQ(piece->Pivot(), glm::vec2(1, 5));
    EXPECT_EQ(piece->m_tileList.size(), 2u);
    EXPECT_NEAR(glm::distance(piece->CenterTile()->Position(), PaletteWorld({1, 5})), 0.0f, NEAR);
    EXPECT_FLOAT_EQ(piece->transform().LocalScale().x, EditBoard::SCALED_TILE);
    EXPECT_EQ(piece->m_positionOnBoard, (std::vector<glm::vec2>{{1, 5}, {2, 5}}));

    // A stone look and the extra mark show on their cells; a click in another mode empties.
    board->SetEditMode(EditBoard::Mode::Stone);
    board->SetStoneType(2);
    ClickCell({4, 4});
    EXPECT_EQ(board->EditTileAt({4, 4})->Type(), TileType::Stone);
    EXPECT_TRUE(board->EditTileAt({4, 4})->m_stoneImage->gameObject().ActiveSelf());
    EXPECT_FALSE(board->EditTileAt({4, 4})->m_pieceImage->gameObject().ActiveSelf());
    // In stone mode a click on a painted cell clears it and puts no stone there. Piece 1 loses its
    // centre cell and is rebuilt round (2, 5), the one it has left.
    ClickCell({1, 5});
    EXPECT_EQ(board->EditTileAt({1, 5})->Type(), TileType::None);
    ASSERT_NE(board->PieceById(1), nullptr);
    EXPECT_EQ(board->PieceById(1)->Pivot(), glm::vec2(2, 5));
    board->SetEditMode(EditBoard::Mode::Extra);
    board->SetPieceType(3);
    ClickCell({6, 0});
    // An extra cell shows its piece and the mark together, unlike the stone above, which hides the
    // piece image.
    EXPECT_TRUE(board->EditTileAt({6, 0})->m_extraImage->gameObject().ActiveSelf());
    EXPECT_TRUE(board->EditTileAt({6, 0})->m_pieceImage->gameObject().ActiveSelf());
    EXPECT_EQ(board->Model().At({6, 0}), (EditModel::EditCell{TileType::Extra, 3}));
    EXPECT_EQ(*board->GetDeployedTileTypes(static_cast<int32_t>(TileType::Extra)), (std::vector<int32_t>{3}));
    // Rebuilds return every tile they took: 63 cells, 119 palette cells, pieces 1 and 3.
    EXPECT_EQ(board->Tiles().size(), 63u + 119u + 2u);
}

TEST_F(EditBoardTest, APieceDraggedInThePaletteSnapsToPaletteCellsAndBecomesItsPivot) {
    board->SetPieceType(2);
    // Two cells of column 0, one above the other. The shape is kept relative to its centre, so a
    // drop at (9, 3) takes (9, 3) and (9, 4).
    ClickCell({0, 0});
    ClickCell({0, 1});
    Piece* piece = board->PieceById(2);
    ASSERT_NE(piece, nullptr);
    // No lift: the centre tile stays under the finger while dragged.
    const glm::vec3 from = piece->CenterTile()->Position();
    // Slightly off the cell's middle, to tell following the finger, checked during the drag, from
    // snapping, checked after it.
    const glm::vec3 to = PaletteWorld({9, 3}) + glm::vec3(0.05f, 0.04f, 0.0f);
    h.PressWorld(glm::vec2(from));
    h.MoveTo(h.WorldToScreen(glm::vec2(to)));
    EXPECT_NEAR(piece->CenterTile()->Position().x, to.x, 0.02f);
    EXPECT_NEAR(piece->CenterTile()->Position().y, to.y, 0.02f);
    h.ReleaseWorld(glm::vec2(to));
    h.StepSeconds(1.0f);
    EXPECT_EQ(piece->Pivot(), glm::vec2(9, 3));
    // The drop has to reach the model as well as the piece, or the two would disagree about where
    // the piece lies.
    EXPECT_EQ(board->Model().FindPiece(2)->pivot, glm::ivec2(9, 3));
    EXPECT_NEAR(glm::distance(piece->CenterTile()->Position(), PaletteWorld({9, 3})), 0.0f, NEAR);
    EXPECT_EQ(piece->m_positionOnBoard, (std::vector<glm::vec2>{{9, 3}, {9, 4}}));
    EXPECT_EQ(piece->m_status, Piece::Status::OnBottom);
    EXPECT_TRUE(sounds.empty());

    // Palette cells are never covered: a second piece may land on top of the first.
    board->SetPieceType(5);
    ClickCell({3, 3});
    DragPiece(board->PieceById(5), PaletteWorld({9, 3}));
    EXPECT_EQ(board->Model().FindPiece(5)->pivot, glm::ivec2(9, 3));
}

TEST_F(EditBoardTest, APieceLeavingThePaletteFliesBackWithCancel) {
    board->SetPieceType(2);
    ClickCell({0, 0});
    ClickCell({0, 1});
    Piece* piece = board->PieceById(2);
    // A first move away from the default place, so the later return shows that the piece goes back
    // to its latest resting place.
    DragPiece(piece, PaletteWorld({10, 3}));
    ASSERT_EQ(piece->Pivot(), glm::vec2(10, 3));
    const glm::vec3 rest = piece->CenterTile()->Position();
    // With its centre on the top row, the pair's upper tile would leave the 17 × 7 grid.
    const glm::vec3 off = PaletteWorld({4, 6});
    DragPiece(piece, off, 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(piece->m_status, Piece::Status::OnTween);
    // Speed 15: the way back takes distance / 15 seconds.
    const float back = glm::distance(off, rest) / 15.0f;
    // Half the time finds the piece still under way; the other half and a margin of 0.05 s bring
    // it home. Pivot and model still say (10, 3).
    h.StepSeconds(back * 0.5f);
    EXPECT_GT(glm::distance(piece->CenterTile()->Position(), rest), 0.05f);
    h.StepSeconds(back * 0.5f + 0.05f);
    EXPECT_NEAR(glm::distance(piece->CenterTile()->Position(), rest), 0.0f, NEAR);
    EXPECT_EQ(piece->m_status, Piece::Status::OnBottom);
    EXPECT_EQ(piece->Pivot(), glm::vec2(10, 3));
    EXPECT_EQ(board->Model().FindPiece(2)->pivot, glm::ivec2(10, 3));
}

TEST_F(EditBoardTest, LoadShowsOnlyCellsInsideTheGridButMakesEveryPiece) {
    testing_support::LogCapture quiet;
    // A cell reads id, type, column, row. Here (9, 0) and (3, 7) lie outside the 9 × 7 grid and id
    // 14 has no colour, so ids 0, 1 and 4 give the three pieces, and id 2 is a stone.
    Load(R"({"cellData": ["0,1,0,0", "0,1,9,0", "1,1,3,7", "1,1,3,6", "2,2,2,2", "4,3,8,6", "14,1,5,5"],
             "pivotData": ["0,4,2", "1,10,1", "4,15,5", "14,1,1"]})");
    EXPECT_EQ(board->EditTileAt({0, 0})->Type(), TileType::Normal);
    EXPECT_EQ(board->EditTileAt({3, 6})->Id(), 1);
    EXPECT_EQ(board->EditTileAt({2, 2})->Type(), TileType::Stone);
    EXPECT_EQ(board->EditTileAt({8, 6})->Type(), TileType::Extra);
    EXPECT_EQ(board->EditTileAt({5, 5})->Type(), TileType::None);  // id 14 has no colour
    ASSERT_EQ(board->Pieces().size(), 3u);
    Piece* p0 = board->PieceById(0);
    EXPECT_EQ(p0->m_tileList.size(), 2u);  // the cell at (9,0) still shapes the piece
    EXPECT_EQ(p0->Pivot(), glm::vec2(4, 2));
    EXPECT_FALSE(board->PieceById(4)->IsExtra());
    EXPECT_NEAR(glm::distance(p0->CenterTile()->Position(), PaletteWorld({4, 2})), 0.0f, NEAR);
    // Loaded pieces keep the file's centre: (3,7) for piece 1, outside the grid and the palette.
    EXPECT_EQ(board->PieceById(1)->m_center, glm::vec2(3, 7));
    // Reset does nothing in the editor.
    board->Reset();
    EXPECT_EQ(board->Pieces().size(), 3u);
    EXPECT_EQ(p0->Pivot(), glm::vec2(4, 2));
}

TEST_F(EditBoardTest, AMissingLevelLeavesAnEmptyGridToPaintOn) {
    testing_support::LogCapture quiet;
    board->LoadImpl(std::nullopt);
    EXPECT_EQ(board->EditTiles().size(), 63u);
    EXPECT_TRUE(board->Pieces().empty());
    ClickCell({4, 3});
    EXPECT_EQ(board->Pieces().size(), 1u);
}

namespace {

// Steps frames until `done` holds, waiting a little between them for work off the main thread.
template <class F>
bool StepUntil(testing_support::Harness& h, F done) {
    // Gives up after 5000 steps, at least 5 s of waiting, so lost work fails a test rather than
    // hanging it. `done` is called once more at the end, so it must bear repeated calls.
    for (int i = 0; i < 5000 && !done(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Piece 0 is an upright pair in column 0, piece 1 the single cell (1, 0), and a stone stands at
// (2, 2). The pair fits only in column 0, so there is one solution.
const char* TWO_PIECES = R"({"cellData": ["0,1,0,0", "0,1,0,1", "1,1,1,0", "2,2,2,2"], "pivotData": ["0,3,3", "1,8,2"]})";

}  // namespace

TEST_F(EditBoardTest, EditsMarkTheLevelUnsavedUntilSavedOrUndone) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "edit-board-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // buffer.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    rt::Paths::SetDataFolder(dir);
    rt::Paths::SetResourceRoot(Resources());
    int changes = 0;
    board->OnChanged = [&] { ++changes; };
    board->SetLevel(12);
    // Piece 0 rests at its default place, where painting an empty cell puts it back.
    Load(R"({"cellData": ["0,1,0,0", "0,1,0,1", "1,1,1,0"], "pivotData": ["0,0,0", "1,8,2"]})");
    EXPECT_FALSE(board->IsDirty());
    board->SetPieceType(5);
    ClickCell({5, 5});
    EXPECT_TRUE(board->IsDirty());
    // The second click clears the cell again. Whether the level is dirty is decided by its
    // content, not by the fact that an edit took place.
    ClickCell({5, 5});
    EXPECT_FALSE(board->IsDirty());  // back to what was loaded
    DragPiece(board->PieceById(1), PaletteWorld({12, 4}));
    EXPECT_TRUE(board->IsDirty());
    EXPECT_EQ(changes, 4);  // the load, two clicks, the drop

    testing_support::LogCapture log;
    // Acts as a disk that refuses to write: the save reports failure and the edits stay unsaved.
    // Setting an empty writer below makes saving work again.
    Combyx::LevelSaver::SetWriter([](const fs::path&, std::string_view, std::string& error) {
        error = "Read-only file system";
        return false;
    });
    EXPECT_FALSE(board->Save().ok);
    EXPECT_TRUE(board->IsDirty());
    Combyx::LevelSaver::SetWriter({});
    const auto saved = board->Save();
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_FALSE(board->IsDirty());
    // The level number is filled up to four digits in the name, under the data folder set above.
    // The file holds exactly the board's text, with piece 1 at its new tray place (12, 4).
    EXPECT_EQ(fs::path(saved.path), fs::path(dir) / "Brevin/Tarvo/Resources/Levels/level_0012.json");
    std::ifstream in(saved.path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), board->LevelText());
    EXPECT_NE(text.str().find("\"1,12,4\""), std::string::npos);
    fs::remove_all(dir);
}

TEST_F(EditBoardTest, FileFaultsListWhatTheBoardDroppedOnLoading) {
    testing_support::LogCapture quiet;
    // One entry for each fault: id 14 has no colour, stone 7 has no template, and column 9 lies
    // past the last column, 8. All the piece ids have a pivot, so a missing tray place must not be
    // reported.
    Load(R"({"cellData": ["0,1,0,0", "14,1,1,0", "0,1,0,1", "7,2,4,4", "3,1,9,2"],
             "pivotData": ["0,3,3", "14,5,5", "3,7,1"]})");
    std::string faults;
    for (const auto& f : board->FileFaults()) faults += f + "\n";
    EXPECT_NE(faults.find("has a piece id without a colour"), std::string::npos) << faults;
    EXPECT_NE(faults.find("lies outside the editor's grid"), std::string::npos) << faults;
    EXPECT_NE(faults.find("has a stone id without a template"), std::string::npos) << faults;
    EXPECT_EQ(board->EditTileAt({4, 4})->Type(), TileType::None);
    EXPECT_EQ(faults.find("no tray place"), std::string::npos) << faults;
    // A sound file has none.
    Load(TWO_PIECES);
    EXPECT_TRUE(board->FileFaults().empty());
}

TEST_F(EditBoardTest, CheckRunsAsideAndShowsASolutionAsGhosts) {
    testing_support::LogCapture quiet;
    Load(TWO_PIECES);
    bool done = false;
    // Set before the start, so the end of the check cannot be missed.
    board->OnCheckDone = [&] { done = true; };
    board->StartCheck();
    ASSERT_TRUE(StepUntil(h, [&] { return done; }));
    ASSERT_TRUE(board->Check().Result().has_value());
    EXPECT_TRUE(board->Check().Result()->faults.empty());
    EXPECT_TRUE(board->Check().Result()->Unique());
    EXPECT_TRUE(board->IsCheckCurrent());
    const size_t pieces = board->Pieces().size();
    ASSERT_TRUE(board->ShowSolution());
    EXPECT_TRUE(board->IsSolutionShown());
    // The ghosts are counted among the pieces: one for each of the two, so 2 becomes 4, and 2
    // again after the edit.
    EXPECT_EQ(board->Pieces().size(), pieces + 2);
    // An edit makes the check stale and takes the ghosts away.
    ClickCell({6, 6});
    EXPECT_FALSE(board->IsSolutionShown());
    EXPECT_FALSE(board->IsCheckCurrent());
    EXPECT_FALSE(board->ShowSolution());
    EXPECT_EQ(board->Pieces().size(), pieces);  // the cell joined piece 0, which was rebuilt
}

TEST_F(EditBoardTest, GenerateIsTheSameForASeedAndAgainTakesTheNext) {
    testing_support::LogCapture quiet;
    board->SetLevel(30);
    Load(TWO_PIECES);
    int made = 0;
    // Counts successes only, so a failed run leaves `made` as it was and the wait for it fails.
    board->OnGenerated = [&](bool ok) { made += ok ? 1 : 0; };
    board->Generate(7);
    ASSERT_TRUE(StepUntil(h, [&] { return made == 1; }));
    EXPECT_EQ(board->Seed(), 7u);
    EXPECT_TRUE(board->IsDirty());
    const std::string first = board->LevelText();
    // The board's text equals what the generator gives for level 30 and seed 7, so the two pieces
    // loaded before leave no trace in it.
    EXPECT_EQ(first, Combyx::LevelGenerator::Generate(30, 7)->text);
    board->GenerateAgain();
    ASSERT_TRUE(StepUntil(h, [&] { return made == 2; }));
    EXPECT_EQ(board->Seed(), 8u);
    EXPECT_NE(board->LevelText(), first);
    // Seed 7 again after seed 8 must give the first text, so nothing of an earlier run may leak
    // into a later one.
    board->Generate(7);
    ASSERT_TRUE(StepUntil(h, [&] { return made == 3; }));
    EXPECT_EQ(board->LevelText(), first);
    // What is shown is what the model holds: every piece in the palette at its tray place.
    for (const auto& p : board->Model().Pieces()) {
        ASSERT_NE(board->PieceById(p.id), nullptr);
        EXPECT_EQ(board->PieceById(p.id)->Pivot(), glm::vec2(p.pivot));
    }
}

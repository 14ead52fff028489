/*
 * Checks the editor's level model through text: small helpers flatten its cells and pieces into
 * strings, so one comparison covers ids, types, places and order at once. Some tests start from an
 * empty model and paint it with clicks, watching which pieces are rebuilt and where a rebuilt
 * piece's pivot ends up. Others load cell and pivot strings, save and load again, expecting the
 * second save to equal the first. One test runs load and save over the level files on disk. The
 * models are local to each test, so no state passes between them.
 */
#include "game/editor/edit_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/level_data.h"
#include "support/log_capture.h"

using Combyx::EditModel;
using Combyx::LevelData;
using Combyx::TileType;
using Mode = EditModel::Mode;

namespace {

// "id,type,col,row" of the filled cells, column by column, blank-separated.
std::string CellsOf(const EditModel& m) {
    std::string out;
    for (int32_t i = 0; i < EditModel::CELL_COUNT; ++i) {
        const auto& c = m.Cells()[static_cast<size_t>(i)];
        // Empty cells add nothing, so an untouched grid gives "" and a case can expect an empty
        // string for no cells at all.
        if (c.type == TileType::None) continue;
        const glm::ivec2 p = EditModel::PositionOf(i);
        if (!out.empty()) out += ' ';
        out += std::to_string(c.id) + ',' + std::to_string(static_cast<int>(c.type)) + ',' + std::to_string(p.x) + ',' +
               std::to_string(p.y);
    }
    return out;
}

std::string Pos(glm::ivec2 p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// "id:cells@pivot" per piece in model order; the first cell is the centre.
std::string PiecesOf(const EditModel& m) {
    // Pieces are written in the model's own order, not sorted, so the string also shows a rebuilt
    // piece moving behind the others.
    std::string out;
    for (const auto& p : m.Pieces()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(p.id) + ':';
        for (const auto c : p.cells) out += Pos(c);
        out += '@' + Pos(p.pivot);
    }
    return out;
}

std::string Join(const std::vector<int32_t>& ids) {
    std::string out;
    // Repeats are kept: {0, 0} gives "0 0", which tells a piece rebuilt twice from one rebuilt
    // once.
    for (const int32_t i : ids) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
}

LevelData Level(std::vector<std::string> cells, std::vector<std::string> pivots) {
    LevelData d;
    d.cellData = std::move(cells);
    d.pivotData = std::move(pivots);
    // Both lists are filled before Initialize runs, and the result is only then handed to Load, as
    // with a parsed level file.
    d.Initialize();
    return d;
}

EditModel Loaded(std::vector<std::string> cells, std::vector<std::string> pivots) {
    EditModel m;
    m.Load(Level(std::move(cells), std::move(pivots)));
    return m;
}

// The arguments of one EditModel::Click. The mode decides which id a painted cell gets: Piece and
// Extra take piece, Stone takes stone, so (5,5) with piece 4 and stone 2 becomes "2,2,5,5".
struct Click {
    glm::ivec2 cell;
    Mode mode;
    int32_t piece = 0;
    int32_t stone = 0;
};

}  // namespace

TEST(EditModel, ClicksPaintEmptyAndRebuildInOrder) {
    struct Case {
        const char* what;
        std::vector<Click> clicks;
        const char* rebuilt;  // by the last click
        const char* cells;
        const char* pieces;
    };
    // Painting an empty cell returns 0 and then the painted id. Clicking a filled cell empties it
    // and returns only the id that cell held, not the selected one: the stone of look 2 clicked
    // with piece 7 selected gives "2". Changing a cell's type therefore takes two clicks.
    const std::vector<Case> cases = {
        {"piece 3 on an empty cell rebuilds 0, then 3", {{{4, 2}, Mode::Piece, 3}}, "0 3", "3,1,4,2", "3:(4,2)@(4,2)"},
        {"piece 0 on an empty cell rebuilds 0 twice", {{{0, 0}, Mode::Piece, 0}}, "0 0", "0,1,0,0", "0:(0,0)@(0,0)"},
        {"a Normal cell clicked in Stone mode is emptied, not a stone",
         {{{4, 2}, Mode::Piece, 3}, {{4, 2}, Mode::Stone, 0, 1}}, "3", "", ""},
        {"the centre is the first cell column by column",
         {{{2, 5}, Mode::Piece, 1}, {{1, 5}, Mode::Piece, 1}}, "0 1", "1,1,1,5 1,1,2,5", "1:(1,5)(2,5)@(1,5)"},
        {"within a column the lowest row comes first",
         {{{3, 4}, Mode::Piece, 2}, {{3, 1}, Mode::Piece, 2}}, "0 2", "2,1,3,1 2,1,3,4", "2:(3,1)(3,4)@(3,1)"},
        {"a stone joins no piece", {{{5, 5}, Mode::Stone, 4, 2}}, "0 2", "2,2,5,5", ""},
        {"emptying a stone rebuilds the piece with its look as id",
         {{{0, 0}, Mode::Piece, 2}, {{1, 1}, Mode::Stone, 0, 2}, {{1, 1}, Mode::Piece, 7}}, "2", "2,1,0,0",
         "2:(0,0)@(0,0)"},
        {"extra cells make a piece of the selected id", {{{6, 0}, Mode::Extra, 5}}, "0 5", "5,3,6,0", "5:(6,0)@(6,0)"},
        {"Normal and Extra cells of one id make one piece",
         {{{0, 0}, Mode::Piece, 4}, {{0, 1}, Mode::Extra, 4}}, "0 4", "4,1,0,0 4,3,0,1", "4:(0,0)(0,1)@(0,0)"},
        {"emptying a piece's cell rebuilds it from the rest",
         {{{2, 2}, Mode::Piece, 6}, {{2, 3}, Mode::Piece, 6}, {{2, 2}, Mode::Extra, 6}}, "6", "6,1,2,3",
         "6:(2,3)@(2,3)"},
        {"a rebuilt piece moves to the end",
         {{{0, 0}, Mode::Piece, 1}, {{1, 0}, Mode::Piece, 2}, {{0, 1}, Mode::Piece, 1}}, "0 1",
         "1,1,0,0 1,1,0,1 2,1,1,0", "2:(1,0)@(1,0) 1:(0,0)(0,1)@(0,0)"},
        {"a cell off the grid changes nothing", {{{9, 0}, Mode::Piece, 1}, {{0, 7}, Mode::Piece, 1},
                                                 {{-1, 0}, Mode::Piece, 1}}, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditModel m;
        std::vector<int32_t> rebuilt;
        // Each click overwrites the result, so earlier clicks only prepare the grid; their effect
        // still shows in the cells and pieces compared below.
        for (const Click& k : c.clicks) rebuilt = m.Click(k.cell, k.mode, k.piece, k.stone);
        EXPECT_EQ(Join(rebuilt), c.rebuilt);
        EXPECT_EQ(CellsOf(m), c.cells);
        EXPECT_EQ(PiecesOf(m), c.pieces);
    }
}

TEST(EditModel, OnlyARebuildPutsAMovedPieceBackAtItsDefaultPlace) {
    EditModel m;
    m.Click({2, 5}, Mode::Piece, 1, 0);
    // SetPivot returns false for an id that has no piece, as with 9 below, so success here also
    // shows that the first click made piece 1.
    ASSERT_TRUE(m.SetPivot(1, {12, 3}));
    EXPECT_FALSE(m.SetPivot(9, {0, 0}));
    m.Click({0, 0}, Mode::Piece, 2, 0);  // rebuilds 0 and 2
    EXPECT_EQ(m.FindPiece(1)->pivot, glm::ivec2(12, 3));
    // Painting a stone of look 1 rebuilds piece 0 and piece 1, which goes back to its centre cell.
    EXPECT_EQ(m.Click({7, 0}, Mode::Stone, 0, 1), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(m.FindPiece(1)->pivot, glm::ivec2(2, 5));
}

TEST(EditModel, DeployedIdsInOrderOfFirstOccurrence) {
    EditModel m;
    m.Click({3, 0}, Mode::Extra, 5, 0);
    m.Click({0, 4}, Mode::Extra, 2, 0);
    m.Click({4, 4}, Mode::Extra, 5, 0);
    m.Click({1, 1}, Mode::Piece, 7, 0);
    // The grid is scanned column by column, not in click order: id 2 at (0,4) comes before id 5 at
    // (3,0), though 5 was painted first. The second 5 at (4,4) is not listed again.
    EXPECT_EQ(m.GetDeployedTileTypes(TileType::Extra), (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(m.GetDeployedTileTypes(TileType::Normal), (std::vector<int32_t>{7}));
    EXPECT_TRUE(m.GetDeployedTileTypes(TileType::Stone).empty());
}

TEST(EditModel, LoadDropsCellsOffTheGridButKeepsEveryPiece) {
    testing_support::LogCapture quiet;
    // Columns run from 0 to 8 and rows from 0 to 6, so (9,0), (3,7) and (-1,2) drop out while the
    // corner (8,6) stays. The cell "3,5,2,2" lies on the grid, yet its type 5 yields neither a
    // cell nor a piece.
    const EditModel m = Loaded({"0,1,0,0", "0,1,9,0", "1,1,3,7", "1,1,3,6", "2,2,-1,2", "3,5,2,2", "4,3,8,6"},
                               {"0,4,2", "1,10,1", "4,15,5"});
    EXPECT_EQ(CellsOf(m), "0,1,0,0 1,1,3,6 4,3,8,6");
    // Pieces keep the file's cells and centre, even outside the grid.
    EXPECT_EQ(PiecesOf(m), "0:(0,0)(9,0)@(4,2) 1:(3,7)(3,6)@(10,1) 4:(8,6)@(15,5)");
}

TEST(EditModel, SavesCellsColumnByColumnAndPivotsInOrderOfFirstAppearance) {
    EditModel m;
    m.Click({4, 0}, Mode::Piece, 3, 0);
    m.Click({0, 2}, Mode::Piece, 1, 0);
    m.Click({4, 1}, Mode::Piece, 3, 0);
    m.Click({2, 2}, Mode::Stone, 0, 1);  // rebuilds piece 1 after 3, yet 1 comes first in the file
    m.Click({8, 6}, Mode::Extra, 2, 0);
    // The pivot is set after the stone is painted, because that click rebuilds piece 1 and would
    // put its pivot back on the centre cell (0,2).
    ASSERT_TRUE(m.SetPivot(1, {14, 5}));
    const LevelData d = m.ToLevelData();
    EXPECT_EQ(*d.cellData, (std::vector<std::string>{"1,1,0,2", "1,2,2,2", "3,1,4,0", "3,1,4,1", "2,3,8,6"}));
    // The stone also carries the number 1 but adds no pivot. Pieces 3 and 2 were never moved, so
    // their pivots are their centre cells.
    EXPECT_EQ(*d.pivotData, (std::vector<std::string>{"1,14,5", "3,4,0", "2,8,6"}));
}

TEST(EditModel, SavingKeepsTheTrayFootprintOfAPieceWhoseCentreIsNotItsFirstCell) {
    // Piece 0's centre (2,1) is not its first cell column by column, and piece 1's centre lies
    // off the grid: the file gives each its first grid cell as centre, so the pivot must follow.
    testing_support::LogCapture quiet;
    // On saving, piece 0's centre goes from (2,1) to (1,1), one column left, so its pivot goes
    // from (5,3) to (4,3). Piece 1's centre goes from (10,3) to (8,3), so (13,2) becomes (11,2).
    const EditModel m = Loaded({"0,1,2,1", "0,1,1,1", "0,1,1,2", "1,1,10,3", "1,1,8,3", "1,1,8,4"},
                               {"0,5,3", "1,13,2"});
    const EditModel again = Loaded(*m.ToLevelData().cellData, *m.ToLevelData().pivotData);
    EXPECT_EQ(CellsOf(again), CellsOf(m));
    ASSERT_NE(again.FindPiece(0), nullptr);
    EXPECT_EQ(again.FindPiece(0)->cells.front(), glm::ivec2(1, 1));
    // Saving changes the order of a piece's cells, and the footprint with it, so both sides are
    // sorted by x and then y to compare only the places.
    const auto sorted = [](std::vector<glm::ivec2> v) {
        std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return v;
    };
    EXPECT_EQ(sorted(again.FindPiece(0)->TrayFootprint()), sorted(m.FindPiece(0)->TrayFootprint()));
    // Piece 1 keeps the footprint of the cells that stayed on the grid, (8,3) and (8,4).
    const auto old = m.FindPiece(1)->TrayFootprint();
    // old[0] belongs to the cell (10,3), which is not saved, so it is left out of the expected
    // footprint.
    EXPECT_EQ(sorted(again.FindPiece(1)->TrayFootprint()), sorted({old[1], old[2]}));
    EXPECT_EQ(again.ToJson(), m.ToJson());
}

// Every shipped level is written as the editor writes: loaded and saved, it comes out byte for byte.
TEST(ShippedLevels, EditorSavesEveryLevelByteForByte) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    int seen = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        // Binary mode keeps line endings as they are on disk; translated newlines would spoil the
        // byte comparison.
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto level = LevelData::Parse(text.str(), e.path().filename().string());
        // A fatal assertion, because level is dereferenced right after it.
        ASSERT_TRUE(level) << e.path().filename();
        level->Initialize();
        EditModel m;
        m.Load(*level);
        EXPECT_EQ(m.ToJson(), text.str()) << e.path().filename();
        ++seen;
    }
    // A folder without level files would pass the loop with nothing compared; the count makes that
    // fail.
    EXPECT_GE(seen, 272);
}

// A tray place worked out for a new centre cell from a wild file must save as a number the reader
// takes and that reloads to itself.
TEST(EditModel, WildTrayPlacesSaveAsTheyReload) {
    testing_support::LogCapture quiet;
    // Piece 5's centre column 65536 is off the grid, so (8,1) becomes its centre and the pivot
    // column works out as -65536 + (8 - 65536) = -131064, which is held at -MAX_TRAY_COORDINATE.
    // Piece 6 keeps its centre (0,0), so its pivot is unchanged.
    const EditModel m = Loaded({"5,1,65536,5", "5,1,8,1", "6,1,0,0"}, {"5,-65536,0", "6,65536,-65536"});
    const std::string saved = m.ToJson();
    const EditModel again = Loaded(*m.ToLevelData().cellData, *m.ToLevelData().pivotData);
    EXPECT_EQ(again.ToJson(), saved);
    EXPECT_EQ(again.FindPiece(6)->pivot, glm::ivec2(65536, -65536));
    EXPECT_EQ(again.FindPiece(5)->pivot.x, -EditModel::MAX_TRAY_COORDINATE);
}

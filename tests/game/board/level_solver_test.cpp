#include "game/board/level_solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/level_cells.h"
using Combyx::LevelData;
using Combyx::LevelSolver;

namespace {

LevelData Level(std::vector<std::string> cells) { return test::LevelFromCells(std::move(cells)); }

// Every board cell covered exactly once by the placements, and nothing else covered.
void ExpectCovers(const LevelData& d, const std::vector<LevelSolver::Placement>& solution) {
    std::map<std::pair<int, int>, int> cover;
    for (const auto& c : d.Grids)
        if (c.IsNormal()) cover[{c.col, c.row}] = 0;
    for (const auto& p : solution)
        for (const auto& q : p.cells) {
            ASSERT_TRUE(cover.count({q.x, q.y})) << q.x << "," << q.y;
            ++cover[{q.x, q.y}];
        }
    for (const auto& [pos, n] : cover) EXPECT_EQ(n, 1) << pos.first << "," << pos.second;
}

}  // namespace

TEST(LevelSolver, SolvesTheExampleLevelAroundItsStone) {
    const LevelData d = Level({"0,1,0,0", "0,1,0,1", "1,1,1,0", "0,2,2,0"});
    LevelSolver s(d);
    EXPECT_EQ(s.BoardCells(), 3);
    const auto r = s.Solve();
    EXPECT_EQ(r.solutions, 1u);
    EXPECT_TRUE(r.complete);
    ASSERT_EQ(r.solution.size(), 2u);
    EXPECT_EQ(r.solution[0].pieceId, 0);
    ExpectCovers(d, r.solution);
}

TEST(LevelSolver, MovesFollowTheColumnParityRule) {
    // A two-cell piece drawn at (0,0)-(1,0). On cells (1,2)-(2,2) it does not fit: with its centre
    // on odd column 1 its second cell lands on (2,3). The cells (1,2)-(2,3) take it.
    const LevelData off = Level({"0,3,0,0", "0,3,1,0", "1,1,1,2", "2,1,2,2"});
    LevelSolver a(off);
    EXPECT_EQ(a.PlacementsOf(0), 0);
    const LevelData on = Level({"0,3,0,0", "0,3,1,0", "1,1,1,2", "1,1,2,3"});
    LevelSolver b(on);
    EXPECT_EQ(b.PlacementsOf(0), 1);
    EXPECT_TRUE(b.CanPlace(0, {{1, 2}, {2, 3}}));
    EXPECT_FALSE(b.CanPlace(0, {{1, 2}, {2, 2}}));
    // Piece 1 is the extra's shape drawn from an odd column, so the two are interchangeable.
    EXPECT_TRUE(LevelSolver::SameShape(*on.Pieces.Find(0), *on.Pieces.Find(1)));
    EXPECT_EQ(b.Solve().solutions, 1u);
}

TEST(LevelSolver, ExtrasAreOptionalAndSameShapesCountOnce) {
    // A column of two cells: the domino piece 0, or the two single extras 1 and 2 together.
    const LevelData d = Level({"0,1,0,0", "0,1,0,1", "1,3,3,0", "2,3,5,5"});
    LevelSolver s(d);
    const auto r = s.Solve();
    EXPECT_EQ(r.solutions, 2u);  // singles swapped are not a new solution
    ExpectCovers(d, r.solution);

    // Three single pieces on three cells: one way, not six.
    const LevelData singles = Level({"0,1,0,0", "1,1,0,1", "2,1,0,2"});
    LevelSolver t(singles);
    const auto rs = t.Solve();
    EXPECT_EQ(rs.solutions, 1u);
    EXPECT_EQ(rs.solution.size(), 3u);
    ExpectCovers(singles, rs.solution);
}

TEST(LevelSolver, ShapesCompareAcrossColumnParity) {
    // Even column to the odd one on its right at the same row rises; odd to even falls.
    const LevelData d = Level({"0,1,0,0", "0,1,1,0", "1,1,3,0", "1,1,4,1", "2,1,5,0", "2,1,6,0",
                               "3,1,7,2", "3,1,8,2"});
    const auto& p = d.Pieces;
    EXPECT_TRUE(LevelSolver::SameShape(*p.Find(0), *p.Find(1)));   // rising, drawn from an odd column
    EXPECT_FALSE(LevelSolver::SameShape(*p.Find(0), *p.Find(2)));  // falling
    EXPECT_TRUE(LevelSolver::SameShape(*p.Find(2), *p.Find(3)));   // falling, further along
    EXPECT_FALSE(LevelSolver::SameShape(*p.Find(0), *p.Find(3)));
}

TEST(LevelSolver, CountsWithALimitAndFindsNothingWhereNothingFits) {
    // A column of four cells, two dominoes and four singles (one shape, so interchangeable):
    // the 5 ways to tile a strip of four.
    const LevelData d = Level({"0,1,0,0", "0,1,0,1", "1,1,0,2", "1,1,0,3", "2,3,4,0", "3,3,4,2",
                               "4,3,6,0", "5,3,6,2"});
    LevelSolver s(d);
    const auto all = s.Solve();
    EXPECT_EQ(all.solutions, 5u);
    EXPECT_GT(all.nodes, 0u);
    const auto two = s.Solve(2);
    EXPECT_EQ(two.solutions, 2u);
    EXPECT_FALSE(two.complete);

    const LevelData none = Level({"0,1,0,0", "1,3,4,0", "1,3,4,1"});
    LevelSolver n(none);
    EXPECT_EQ(n.Solve().solutions, 1u);  // the single covers it; the extra domino is not needed
    // A piece whose cells are not all board cells cannot cover the board.
    const LevelData stuck = Level({"0,1,4,0", "0,3,4,2"});
    EXPECT_EQ(LevelSolver(stuck).Solve().solutions, 0u);
}

TEST(LevelSolver, BranchingOnTheFewestPlacedPieceKeepsEveryShippedCount) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    int levels = 0, withFirst = 0;
    uint64_t lowestNodes = 0, firstNodes = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto d = LevelData::Parse(text.str(), e.path().filename().string());
        ASSERT_TRUE(d) << e.path();
        d->Initialize();
        LevelSolver lowest(*d, LevelSolver::Branching::LowestCell);
        LevelSolver first(*d);
        EXPECT_EQ(lowest.FirstPiece(), -1);
        withFirst += first.FirstPiece() >= 0;
        const auto a = lowest.Solve();
        const auto b = first.Solve();
        EXPECT_EQ(a.solutions, b.solutions) << e.path();
        ExpectCovers(*d, b.solution);
        lowestNodes += a.nodes;
        firstNodes += b.nodes;
        ++levels;
    }
    EXPECT_EQ(levels, 272);
    EXPECT_GT(withFirst, 0);
    EXPECT_LE(firstNodes, lowestNodes);
}

TEST(LevelSolver, NodeBudgetAndStopFlag) {
    // Eight singles of one shape on a column of eight: one solution, many nodes.
    std::vector<std::string> cells;
    for (int r = 0; r < 6; ++r) cells.push_back(std::to_string(r) + ",1,0," + std::to_string(r));
    const LevelData d = Level(cells);
    LevelSolver s(d);
    LevelSolver::Limits limits;
    limits.nodes = 2;
    const auto r = s.Solve(limits);
    EXPECT_EQ(r.stopped, LevelSolver::Stop::Nodes);
    EXPECT_FALSE(r.complete);
    EXPECT_LE(r.nodes, 2u);
    std::atomic<bool> stop{true};
    limits = {};
    limits.stop = &stop;
    EXPECT_EQ(s.Solve(limits).stopped, LevelSolver::Stop::Flag);
    const auto all = s.Solve();
    EXPECT_EQ(all.stopped, LevelSolver::Stop::None);
    EXPECT_EQ(all.solutions, 1u);

    // Two placements a slice, as an editor steps a check over frames: the slices add up.
    limits = {};
    limits.nodes = 2;
    auto step = s.Solve(limits);
    int slices = 1;
    while (step.stopped == LevelSolver::Stop::Nodes && slices < 1000) {
        step = s.Continue(limits);
        ++slices;
    }
    EXPECT_GT(slices, 1);
    EXPECT_EQ(step.stopped, LevelSolver::Stop::None);
    EXPECT_TRUE(step.complete);
    EXPECT_EQ(step.solutions, all.solutions);
    EXPECT_EQ(step.nodes, all.nodes);
    ASSERT_EQ(step.solution.size(), all.solution.size());
    ExpectCovers(d, step.solution);
}

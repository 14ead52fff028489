#include "game/board/level_grader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/level_cells.h"
using Combyx::LevelData;
using Combyx::LevelGrader;

namespace {

LevelData Level(std::vector<std::string> cells) { return test::LevelFromCells(std::move(cells)); }

// A straight column of cells 0 … n-1 cut into vertical pieces of the given sizes.
LevelData Column(const std::vector<int>& sizes) {
    std::vector<std::string> cells;
    int row = 0;
    for (size_t id = 0; id < sizes.size(); ++id)
        for (int k = 0; k < sizes[id]; ++k) cells.push_back(std::to_string(id) + ",1,0," + std::to_string(row++));
    return Level(cells);
}

}  // namespace

TEST(LevelGrader, ForcedMovesPocketsGuessesAndDeadEnds) {
    // One piece with one place: a forced move and nothing else.
    const auto one = LevelGrader::Rate(Column({3}));
    EXPECT_TRUE(one.solved);
    EXPECT_TRUE(one.ForcedOnly());
    EXPECT_EQ(one.forced, 1);
    EXPECT_EQ(one.depth, 0);
    EXPECT_EQ(one.guesses, 0);

    // Three and two cells on a column of five: the three in the middle, or the two one step in,
    // would leave a single cell no piece fills, which rules them out; then either end may take
    // the three, and both choices are right: one guess deep, none wrong.
    const auto five = LevelGrader::Rate(Column({3, 2}));
    EXPECT_TRUE(five.solved);
    EXPECT_FALSE(five.ForcedOnly());
    EXPECT_EQ(five.regions, 1);
    EXPECT_EQ(five.depth, 1);
    EXPECT_EQ(five.guesses, 0);
    EXPECT_EQ(five.forced, 1);  // after the guess the other piece has one place
    EXPECT_GT(five.grade, one.grade);
    EXPECT_DOUBLE_EQ(five.grade, LevelGrader::GradeOf(LevelGrader::Effort(5, 1, 1, 0, 1)));

    // A piece whose other cell is no board cell: no solution. A budget of one round ends the search.
    const auto none = LevelGrader::Rate(Level({"0,1,4,0", "0,3,4,2"}));
    EXPECT_FALSE(none.solved);
    EXPECT_TRUE(none.complete);
    const auto cut = LevelGrader::Rate(Column({3, 2}), 1);
    EXPECT_FALSE(cut.complete);
}

TEST(LevelGrader, AWrongGuessCountsHalfWhenItIsOneOfTwo) {
    // Ten cells, four pieces, one solution (the shipped level 31 of one build). Three placements
    // follow from single cells or places; once, two places are left for a piece and one of them
    // dies at once: a player trying them in random order meets half a wrong guess.
    const LevelData d = Level({"7,1,5,3", "7,1,5,4", "4,1,6,3", "11,1,6,4", "11,1,6,5", "2,1,7,2", "4,1,7,3",
                               "11,1,7,4", "2,1,8,3", "4,1,8,4"});
    const auto g = LevelGrader::Rate(d);
    EXPECT_TRUE(g.solved);
    EXPECT_EQ(g.forced, 3);
    EXPECT_EQ(g.regions, 0);
    EXPECT_DOUBLE_EQ(g.guesses, 0.5);
    EXPECT_EQ(g.depth, 1);
    EXPECT_EQ(g.pieces, 4);
    EXPECT_EQ(g.cells, 10);
    EXPECT_FALSE(g.ForcedOnly());
}

namespace {

struct Shipped {
    LevelGrader::Grade grade;
    int cells = 0, pieces = 0;
};

std::vector<Shipped> ShippedLobby() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    std::vector<Shipped> out;
    for (int level = 1; level <= 270; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%04d.json", level);
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto d = LevelData::Parse(text.str(), name);
        if (!d) return {};
        d->Initialize();
        Shipped s;
        s.grade = LevelGrader::Rate(*d);
        s.cells = s.grade.cells;
        s.pieces = s.grade.pieces;
        out.push_back(s);
    }
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// The lobby's difficulty curve, by grade: rows rise within a group with one easier level in
// each row but a group's first; each group steps back a little and sits higher overall.
TEST(ShippedLevels, DifficultyCurve) {
    const auto lobby = ShippedLobby();
    ASSERT_EQ(lobby.size(), 270u);
    const auto grade = [&](int level) { return lobby[static_cast<size_t>(level - 1)].grade.grade; };
    double lastFirstRow = 0, lastLastRow = 0, lastMedian = 0;
    for (int group = 0; group < 3; ++group) {
        std::vector<double> all, rows;
        for (int row = 0; row < 10; ++row) {
            std::vector<double> regular;
            for (int k = 0; k < 9; ++k) {
                const int level = group * 90 + row * 9 + k + 1;
                all.push_back(grade(level));
                if (row == 0 || k != 4) regular.push_back(grade(level));
            }
            rows.push_back(Median(regular));
            if (row > 0) {
                const int breather = group * 90 + row * 9 + 5;
                EXPECT_LT(grade(breather), rows.back()) << "breather " << breather;
                EXPECT_GE(grade(breather), rows.front()) << "breather " << breather;
                EXPECT_GT(rows[static_cast<size_t>(row)], rows[static_cast<size_t>(row) - 1])
                    << "group " << group + 1 << " row " << row + 1;
            }
        }
        if (group > 0) {
            EXPECT_LT(rows.front(), lastLastRow) << "group " << group + 1;
            EXPECT_GE(rows.front(), lastLastRow - 0.25 * (lastLastRow - lastFirstRow)) << "group " << group + 1;
            EXPECT_GT(Median(all), lastMedian) << "group " << group + 1;
        }
        lastFirstRow = rows.front();
        lastLastRow = rows.back();
        lastMedian = Median(all);
    }

    const Shipped& ten = lobby[9];
    std::vector<double> grades;
    for (int level = 1; level <= 270; ++level) {
        const Shipped& s = lobby[static_cast<size_t>(level - 1)];
        EXPECT_TRUE(s.grade.solved && s.grade.complete) << level;
        if (level > 10) {
            EXPECT_GE(s.cells, ten.cells) << level;
            EXPECT_GE(s.pieces, ten.pieces) << level;
        }
        if (level >= 40) {
            EXPECT_FALSE(s.grade.ForcedOnly()) << level;
        }
        grades.push_back(s.grade.grade);
    }
    std::sort(grades.rbegin(), grades.rend());
    EXPECT_GE(grade(270), grades[4]);
}

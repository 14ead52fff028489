#include "game/editor/level_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/log_capture.h"

using Combyx::LevelCheck;
using Combyx::LevelChecker;

namespace {

std::string Level(const std::vector<std::string>& cells, const std::vector<std::string>& pivots) {
    const auto list = [](const std::vector<std::string>& v) {
        std::string out;
        for (const auto& e : v) out += (out.empty() ? "\"" : ", \"") + e + "\"";
        return out;
    };
    return "{\"cellData\": [" + list(cells) + "], \"pivotData\": [" + list(pivots) + "]}";
}

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) out += s + "\n";
    return out;
}

// Steps a check frame by frame (each frame 1/60 s of real time) until it reports; the frames taken.
int Finish(LevelCheck& check, float frame = 1.0f / 60.0f) {
    int frames = 1;
    while (frames < 1000 && !check.Update(frame)) ++frames;
    return frames;
}

}  // namespace

TEST(LevelCheck, UniqueTwoSolutionsAndUnsolvable) {
    testing_support::LogCapture quiet;
    // A column of three cells: a pair below a single cell. Alone the pair covers two cells one way.
    const std::string unique = Level({"0,1,0,0", "0,1,0,1"}, {"0,1,1"});
    const std::string two = Level({"0,1,0,0", "0,1,0,1", "1,1,0,2"}, {"0,1,1", "1,5,1"});
    // Piece 0's second cell is an extra cell: the piece has two cells but the board only one.
    const std::string none = Level({"0,1,0,0", "0,3,0,1", "1,1,2,2"}, {"0,1,1", "1,5,1"});

    const auto u = LevelCheck::Run(unique, "unique", LevelChecker::Rules{});
    EXPECT_TRUE(u.faults.empty()) << Join(u.faults);
    EXPECT_TRUE(u.Solvable());
    EXPECT_TRUE(u.Unique());
    EXPECT_EQ(u.cells, 2);
    EXPECT_EQ(u.pieces, 1);
    ASSERT_EQ(u.solution.size(), 1u);
    EXPECT_EQ(u.solution[0].cells, (std::vector<glm::ivec2>{{0, 0}, {0, 1}}));
    EXPECT_GT(u.nodes, 0u);

    const auto t = LevelCheck::Run(two, "two", LevelChecker::Rules{});
    EXPECT_TRUE(t.faults.empty()) << Join(t.faults);
    EXPECT_EQ(t.solutions, 2u);
    EXPECT_TRUE(t.countComplete);
    EXPECT_FALSE(t.Unique());
    EXPECT_EQ(t.solution.size(), 2u);
    // Up to a limit: with a limit of one the count stops and says it is not complete.
    const auto limited = LevelCheck::Run(two, "two", LevelChecker::Rules{}, 1);
    EXPECT_EQ(limited.solutions, 1u);
    EXPECT_FALSE(limited.countComplete);
    EXPECT_FALSE(limited.Unique());

    const auto n = LevelCheck::Run(none, "none", LevelChecker::Rules{});
    EXPECT_FALSE(n.Solvable());
    EXPECT_TRUE(n.countComplete);
    EXPECT_TRUE(n.solution.empty());
    EXPECT_NE(Join(n.faults).find("mixes board cells and extra cells"), std::string::npos) << Join(n.faults);
}

TEST(LevelCheck, ListsTheCheckersFaults) {
    testing_support::LogCapture quiet;
    struct Case {
        std::string text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {Level({"0,1,0,0", "0,1,0,2", "1,1,0,1"}, {"0,1,1", "1,5,1"}), "piece 0 is not connected"},
        {Level({"0,1,0,0", "0,1,0,1"}, {"0,16,6"}), "piece 0 leaves the tray"},
        {Level({"0,1,0,0", "1,1,1,0"}, {"0,3,3", "1,3,3"}), "overlaps piece 0 in the tray"},
        {Level({"0,1,0,0", "12,1,1,0"}, {"0,1,1", "12,5,1"}), "has a piece id without a colour"},
        {Level({"0,2,0,0"}, {}), "no board cells"},
    };
    for (const Case& c : cases) {
        const auto r = LevelCheck::Run(c.text, "Levels/level_0042", LevelChecker::Rules{});
        EXPECT_NE(Join(r.faults).find(c.fault), std::string::npos) << c.text << "\n" << Join(r.faults);
    }
    const auto empty = LevelCheck::Run(Level({}, {}), "empty", LevelChecker::Rules{});
    EXPECT_FALSE(empty.Solvable());
}

TEST(LevelCheck, SearchesStepByStepOverFrames) {
    testing_support::LogCapture quiet;
    LevelCheck check;
    check.Start(Level({"0,1,0,0", "0,1,0,1", "1,1,0,2"}, {"0,1,1", "1,5,1"}), "two", LevelChecker::Rules{});
    // The faults and the make-up are there at once; the count comes with the frames.
    ASSERT_TRUE(check.Result().has_value());
    EXPECT_EQ(check.Result()->pieces, 2);
    EXPECT_TRUE(check.Running());
    EXPECT_EQ(Finish(check), 1);
    EXPECT_FALSE(check.Running());
    EXPECT_EQ(check.Result()->solutions, 2u);
    EXPECT_FALSE(check.Result()->stopped);
    EXPECT_FALSE(check.Update(1.0f));  // nothing more to hand over

    // A search longer than a frame's budget goes on the next frame where it stopped: shipped level
    // 270 in slices of 500 placements ends with the count and the placements of one search.
    std::ifstream in(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources/Levels/level_0270.json");
    std::ostringstream text;
    text << in.rdbuf();
    const auto whole = LevelCheck::Run(text.str(), "270", LevelChecker::Rules{});
    ASSERT_GT(whole.nodes, 500u);
    check.Start(text.str(), "270", LevelChecker::Rules{}, LevelCheck::SOLUTION_LIMIT, {500, whole.nodes});
    EXPECT_GE(Finish(check), static_cast<int>(whole.nodes / 500));
    EXPECT_EQ(check.Result()->solutions, whole.solutions);
    EXPECT_EQ(check.Result()->nodes, whole.nodes);
    EXPECT_TRUE(check.Result()->countComplete);
}

// Eight columns of seven cells and pairs of cells in all three directions: the count of all covers
// runs into the billions, so only the time limit ends it.
TEST(LevelCheck, ASearchPastTheTimeLimitStopsAndSaysSo) {
    testing_support::LogCapture quiet;
    std::vector<std::string> cells, pivots;
    const auto cell = [&](int id, int type, int col, int row) {
        cells.push_back(std::to_string(id) + "," + std::to_string(type) + "," + std::to_string(col) + "," +
                        std::to_string(row));
    };
    int id = 0;
    // The board: 28 pairs across two columns, (2k, r) and (2k + 1, r).
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 7; ++row, ++id) {
            cell(id, 1, 2 * k, row);
            cell(id, 1, 2 * k + 1, row);
        }
    // Extras beside the grid: 28 upright pairs and 28 pairs of the other slant.
    for (int i = 0; i < 28; ++i, ++id) {
        cell(id, 3, 20, 2 * i);
        cell(id, 3, 20, 2 * i + 1);
    }
    for (int i = 0; i < 28; ++i, ++id) {
        cell(id, 3, 22, 2 * i + 1);
        cell(id, 3, 23, 2 * i);
    }
    for (int i = 0; i < id; ++i) pivots.push_back(std::to_string(i) + ",0,0");
    LevelChecker::Rules rules;
    rules.maxPieces = 200;
    LevelCheck check;
    // Frames of 20000 placements: each finds solutions, none ends the count.
    check.Start(Level(cells, pivots), "big", rules, UINT64_MAX, {20000, 20000});
    for (int frame = 0; frame < 10; ++frame) ASSERT_FALSE(check.Update(0.1f));
    EXPECT_TRUE(check.Running());
    EXPECT_GT(check.Result()->solutions, 0u);
    EXPECT_FALSE(check.Result()->stopped);
    // Past 5 s it stops and says so.
    EXPECT_TRUE(check.Update(LevelCheck::TIME_LIMIT));
    EXPECT_TRUE(check.Result()->stopped);
    EXPECT_FALSE(check.Result()->countComplete);
    EXPECT_GT(check.Elapsed(), LevelCheck::TIME_LIMIT);
    EXPECT_FALSE(check.Running());
}

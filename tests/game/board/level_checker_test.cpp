/*
 * Hands level texts to LevelChecker::Check and reads the list of fault messages it returns, where
 * an empty list means a sound level. Small broken levels show that each kind of fault is named,
 * and a tight budget or a raised stop flag must show up as a fault too. The last test puts the
 * level files on disk through the same check.
 */
#include "game/board/level_checker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Combyx::LevelChecker;

namespace {

// Both arguments are pasted in unescaped, so they must already be quoted JSON strings separated by
// commas.
std::string Level(const std::string& cells, const std::string& pivots) {
    return "{\"cellData\": [" + cells + "], \"pivotData\": [" + pivots + "]}";
}

// Matches part of a message, so a case need not spell out the level name or other details around
// it.
bool Has(const std::vector<std::string>& faults, const std::string& needle) {
    for (const auto& f : faults)
        if (f.find(needle) != std::string::npos) return true;
    return false;
}

std::string Join(const std::vector<std::string>& faults) {
    std::string s;
    for (const auto& f : faults) s += f + "\n";
    return s;
}

}  // namespace

TEST(LevelChecker, SoundLevelHasNoFaults) {
    // Piece 0 a vertical domino, piece 1 a single, a stone, an extra single off the board.
    const auto faults = LevelChecker::Check(
        Level(R"("0,1,0,0","0,1,0,1","1,1,1,0","0,2,2,0","2,3,5,5")", R"("0,1,1","1,4,1","2,7,1")"), "ok");
    EXPECT_TRUE(faults.empty()) << Join(faults);
}

// A case asks only that its own fault is among those reported, since one broken level may break
// several rules.
TEST(LevelChecker, ReportsEachKindOfFault) {
    struct Case {
        std::string cells, pivots, fault;
    };
    // Positions in the messages can be traced by hand. Piece 0 with cells (0,0) and (0,1) and tray
    // place (16,6) puts its second cell at (16,7), outside the tray. Cells at rows 0 and 2 leave a
    // gap at row 1, so that piece is not connected.
    const std::vector<Case> cases = {
        {R"("0,1,0,0","0,1,0,2")", R"("0,1,1")", "piece 0 is not connected"},
        {R"("0,1,0,0","1,1,0,1")", R"("0,1,1","1,1,1")", "piece 1 overlaps piece 0 in the tray"},
        {R"("0,1,0,0","0,1,0,1")", R"("0,16,6")", "piece 0 leaves the tray at (16,7)"},
        {R"("0,1,0,0")", R"()", "piece 0 has no tray place"},
        {R"("0,1,0,0","0,2,1,0","3,2,2,0")", R"("0,1,1")", "has a stone id without a template"},
        {R"("12,1,0,0","0,1,1,0")", R"("0,1,1")", "has a piece id without a colour"},
        {R"("0,1,9,0")", R"("0,1,1")", "lies outside the editor's grid"},
        {R"("0,1,0,1","1,1,0,0")", R"("0,1,1","1,4,1")", "is not listed column by column"},
        {R"("0,1,0,0","0,1,0,0")", R"("0,1,1")", "lies on a cell already used"},
        {R"("0,1,0,0","1,3,4,0","1,3,4,1")", R"("0,1,1","1,4,1")", "extra piece 1 fits nowhere"},
        {R"("0,1,0,0","0,3,0,1")", R"("0,1,1")", "piece 0 mixes board cells and extra cells"},
        {R"("0,3,0,0","1,3,1,0")", R"("0,1,1","1,4,1")", "no board cells"},
        {R"("0,1,0,0","0,1,0,x")", R"("0,1,1")", "Invalid format - 0,1,0,x"},
    };
    for (const Case& c : cases) {
        const auto faults = LevelChecker::Check(Level(c.cells, c.pivots), "t");
        EXPECT_TRUE(Has(faults, c.fault)) << c.cells << " | " << c.pivots << "\n" << Join(faults);
    }
    // Text that cannot be read as a level is reported like any other fault.
    EXPECT_TRUE(Has(LevelChecker::Check("oops", "t"), "not a level file"));
}

TEST(LevelChecker, SolverBudgetAndStopFlagBecomeFaults) {
    // Six single pieces on a column of six: the search needs more than one placement.
    std::string cells, pivots;
    // Row 5 gives the cell "5,1,0,5" and the tray entry "5,11,1". Tray columns are two apart, so
    // the singles do not overlap there.
    for (int r = 0; r < 6; ++r) {
        cells += (r ? "," : "") + std::string("\"") + std::to_string(r) + ",1,0," + std::to_string(r) + "\"";
        pivots += (r ? "," : "") + std::string("\"") + std::to_string(r) + "," + std::to_string(2 * r + 1) + ",1\"";
    }
    LevelChecker::Rules rules;
    // The same level passes under the default rules, so the faults below come from the limits
    // alone.
    EXPECT_TRUE(LevelChecker::Check(Level(cells, pivots), "t", rules).empty());
    rules.nodeBudget = 1;
    EXPECT_TRUE(Has(LevelChecker::Check(Level(cells, pivots), "t", rules), "gave up after 1 placements"));
    // Raised before the check starts, so the outcome needs no second thread and no timing.
    std::atomic<bool> stop{true};
    // Back to the default budget; otherwise the budget of 1 could end the search as well.
    rules.nodeBudget = LevelChecker::Rules{}.nodeBudget;
    rules.stop = &stop;
    EXPECT_TRUE(Has(LevelChecker::Check(Level(cells, pivots), "t", rules), "the check was stopped"));
}

// Every level the game ships must load, fit its tray and be solvable.
TEST(ShippedLevels, EveryLevelPassesTheChecker) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(COMBYX_SOURCE_DIR) / "assets/Brevin/Tarvo/Resources/Levels";
    std::vector<int> wanted;
    for (int i = 1; i <= 270; ++i) wanted.push_back(i);
    wanted.push_back(9000);
    wanted.push_back(9001);
    for (int level : wanted) {
        char name[32];
        // Pads to four digits: 7 becomes level_0007.json and 9000 stays level_9000.json.
        std::snprintf(name, sizeof name, "level_%04d.json", level);
        std::ifstream in(dir / name, std::ios::binary);
        // A file that cannot be opened ends the test here, instead of being checked as empty text.
        ASSERT_TRUE(in) << name;
        std::ostringstream text;
        text << in.rdbuf();
        const auto faults = LevelChecker::Check(text.str(), name);
        EXPECT_TRUE(faults.empty()) << name << "\n" << Join(faults);
    }
}

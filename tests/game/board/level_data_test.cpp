/*
 * Checks how level text becomes cells and pieces, in two steps. Parse reads JSON into the optional
 * lists cellData and pivotData, and Initialize turns their entries into Grids and Pieces. A bad
 * entry is logged and dropped while the rest of the level still loads; only text that is no level
 * at all makes Parse return nothing. Since the log is part of the result, a LogCapture is set up
 * before the call whose messages are counted.
 */
#include "game/board/level_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/log_capture.h"

using Combyx::LevelData;
using Combyx::TileType;
using testing_support::LogCapture;

namespace {

// Leaves Initialize to the caller, so that a test can start its log capture first. With no pivots
// given, pivotData is present but empty, which differs from absent.
LevelData Make(std::vector<std::string> cells, std::vector<std::string> pivots = {}) {
    LevelData d;
    // The name appears in the error lines, where a later test looks for it.
    d.Name = "Levels/level_0042";
    d.cellData = std::move(cells);
    d.pivotData = std::move(pivots);
    return d;
}

std::vector<int> PieceIds(const LevelData& d) {
    std::vector<int> ids;
    for (const auto& p : d.Pieces) ids.push_back(p.Id());
    return ids;
}

}  // namespace

TEST(LevelData, ParsesTheExampleLevel) {
    LevelData d = Make({"0,1,0,0", "0,1,0,1", "1,1,1,0", "0,2,2,0"}, {"0,1,1", "1,5,1"});
    LogCapture cap;
    d.Initialize();
    EXPECT_TRUE(cap.Lines().empty());
    // A stone is a cell of the grid but belongs to no piece: four entries give four cells and two
    // pieces.
    ASSERT_EQ(d.Grids.size(), 4u);
    EXPECT_TRUE(d.Grids[3].IsStone());
    EXPECT_EQ(d.Grids[3].Position(), glm::vec2(2, 0));
    ASSERT_EQ(PieceIds(d), (std::vector<int>{0, 1}));
    const auto* p0 = d.Pieces.Find(0);
    ASSERT_EQ(p0->Cells().size(), 2u);  // the stone with id 0 does not join piece 0
    EXPECT_EQ(p0->Cells()[0].Position(), glm::vec2(0, 0));
    EXPECT_EQ(p0->Pivot(), glm::vec2(1, 1));
    EXPECT_EQ(d.Pieces.Find(1)->Pivot(), glm::vec2(5, 1));
    EXPECT_FALSE(p0->IsExtra());
}

TEST(LevelData, PiecesKeepFirstAppearanceOrderAndFirstKind) {
    LevelData d = Make({"3,3,0,0", "1,1,1,0", "3,1,2,0", "2,1,3,0"}, {"9,1,1", "3,2,2", "3,4,4"});
    d.Initialize();
    // Piece 3 keeps the place of its first cell, although it appears again after piece 1.
    EXPECT_EQ(PieceIds(d), (std::vector<int>{3, 1, 2}));
    const auto* p3 = d.Pieces.Find(3);
    EXPECT_TRUE(p3->IsExtra());                     // its first cell decides
    EXPECT_EQ(p3->Cells().size(), 2u);              // the later Normal cell still joins
    EXPECT_EQ(p3->Pivot(), glm::vec2(4, 4));        // a later entry overwrites
    EXPECT_EQ(d.Pieces.Find(2)->Pivot(), glm::vec2(0, 0));  // no entry: tray cell (0, 0)
}

TEST(LevelData, PivotEntriesOfTheWrongShape) {
    struct Case {
        const char* entry;
        bool warns;
        glm::vec2 pivot;
    };
    // With the wrong number of fields the entry warns but its column still counts: "1,4" and
    // "1,4,2,7" both give (4, 0). A field that is no number leaves the pivot at (0, 0), and spaces
    // around numbers are accepted.
    const Case cases[] = {
        {"1,4", true, {4, 0}},   {"1,4,2,7", true, {4, 0}}, {"1", true, {0, 0}},
        {"1,x,2", true, {0, 0}}, {"", true, {0, 0}},       {" 1, 4 ,2", false, {4, 2}},
        {"5,4,2", false, {0, 0}},  // no such piece: ignored silently
    };
    for (const Case& c : cases) {
        LevelData d = Make({"1,1,0,0"}, {c.entry});
        LogCapture cap;
        d.Initialize();
        EXPECT_EQ(cap.Contains(std::string("Invalid format - ") + c.entry), c.warns) << c.entry;
        EXPECT_EQ(cap.Lines().size(), c.warns ? 1u : 0u) << c.entry;
        EXPECT_EQ(d.Pieces.Find(1)->Pivot(), c.pivot) << c.entry;
    }
}

TEST(LevelData, BadCellEntriesAreSkippedWithAWarning) {
    // Each bad entry is followed by a good one at column 5, which must survive. The list covers
    // too few fields, trailing characters, a number too large for int, a wrong separator and a
    // fraction.
    for (const char* bad : {"0,1,0", "", "a,1,0,0", "0,1,0,0x", "0,1,,0", "99999999999,1,0,0", "0;1;0;0", "0,1,0,1.5"}) {
        LevelData d = Make({bad, "2,1,5,5"});
        LogCapture cap;
        d.Initialize();
        EXPECT_EQ(cap.Count(std::string("Invalid format - ") + bad), 1u) << bad;
        ASSERT_EQ(d.Grids.size(), 1u) << bad;
        EXPECT_EQ(d.Grids[0].col, 5);
    }
    // A fifth field in a cell entry passes silently, unlike a fourth field in a pivot entry, which
    // warns.
    LevelData extra = Make({"0,1,0,0,9", "-1,2,-3,-4"});
    // No limits are passed here, so the stone id -1 is accepted; the next test shows it refused
    // for a piece once limits apply.
    extra.Initialize();
    ASSERT_EQ(extra.Grids.size(), 2u);  // fields after the fourth are ignored; negatives are numbers
    EXPECT_EQ(extra.Grids[1], Combyx::Cell(-1, TileType::Stone, -3, -4));
}

TEST(LevelData, CellsTheBoardCannotShowGetOneErrorEach) {
    LevelData d = Make({"0,1,0,0", "1,1,0,0", "12,1,1,0", "0,2,2,0", "3,2,3,0", "-1,3,4,0", "0,1,0,1"});
    LogCapture cap;
    // The limits are counts: piece ids run from 0 to 11 and stone ids from 0 to 2, so 12 and 3 are
    // the first ones refused.
    d.Initialize(LevelData::Limits{12, 3});
    EXPECT_EQ(cap.Count("Level Levels/level_0042: cell \"1,1,0,0\" lies on a cell already used"), 1u);
    EXPECT_EQ(cap.Count("cell \"12,1,1,0\" has a piece id without a colour"), 1u);
    EXPECT_EQ(cap.Count("cell \"3,2,3,0\" has a stone id without a template"), 1u);
    EXPECT_EQ(cap.Count("cell \"-1,3,4,0\" has a piece id without a colour"), 1u);
    EXPECT_EQ(cap.Lines().size(), 4u);
    for (const auto& l : cap.Lines()) EXPECT_EQ(l.channel, rt::LogChannel::Error);
    // Seven entries less four refused ones. On the doubly used cell (0,0) the first entry wins, so
    // piece 1 loses its only cell and is not created.
    EXPECT_EQ(d.Grids.size(), 3u);
    EXPECT_EQ(PieceIds(d), (std::vector<int>{0}));
    EXPECT_EQ(d.Pieces.Find(0)->Cells().size(), 2u);
}

TEST(LevelData, AbsentOrEmptyCellListGivesAnEmptyLevel) {
    LevelData absent;
    absent.pivotData = std::vector<std::string>{"0,1,1"};
    absent.Initialize();
    // Pivot entries alone create no pieces; they only place pieces that the cells have made.
    EXPECT_TRUE(absent.Grids.empty());
    EXPECT_TRUE(absent.Pieces.empty());
    LevelData empty = Make({}, {"0,1,1"});
    empty.Initialize();
    EXPECT_TRUE(empty.Pieces.empty());
    // Initialize replaces what an earlier call built.
    LevelData twice = Make({"0,1,0,0"});
    twice.Initialize();
    twice.cellData->clear();
    twice.Initialize();
    EXPECT_TRUE(twice.Grids.empty());
}

TEST(LevelData, ParseAnswersNoLevelForTextThatIsNotALevel) {
    struct Case {
        const char* text;
        bool loads;
    };
    // The top level must be a JSON object. "[1,2]" and "17" are valid JSON but no level, while
    // "{}" loads, and a list of the wrong kind inside the object does not refuse the whole level.
    const Case cases[] = {
        {"", false}, {"not json", false}, {"[1,2]", false}, {"{\"cellData\": [", false}, {"17", false},
        {"{}", true}, {"{\"cellData\": 5}", true}, {"{\"cellData\": [\"0,1,0,0\", 7, null]}", true},
    };
    for (const Case& c : cases) {
        LogCapture cap;
        const auto d = LevelData::Parse(c.text, "Levels/level_0001");
        EXPECT_EQ(d.has_value(), c.loads) << c.text;
    }
    LogCapture cap;
    auto d = LevelData::Parse("{\"cellData\": [\"0,1,0,0\", 7, null], \"pivotData\": 3}", "x");
    ASSERT_TRUE(d);
    EXPECT_EQ(cap.Count("Invalid format - "), 2u);  // the two entries that are not strings
    EXPECT_TRUE(cap.Contains("\"pivotData\" is not a list"));
    // A value that is not a list leaves pivotData unset rather than empty.
    EXPECT_FALSE(d->pivotData);
    d->Initialize();
    EXPECT_EQ(d->Grids.size(), 1u);
}

// Found by fuzzing: a file nested 70,000 deep overflowed the stack when its entry was logged.
TEST(LevelData, DeepOrHugeEntriesAreRefusedOrDescribedNotDumped) {
    // The outer object adds one level to the 70,000 arrays, hence the 70001 in the message.
    const std::string deep = "{\"cellData\": " + std::string(70'000, '[') + std::string(70'000, ']') + "}";
    {
        // The block ends this capture before the next one starts.
        LogCapture cap;
        EXPECT_FALSE(LevelData::Parse(deep, "Levels/level_0007"));
        EXPECT_TRUE(cap.Contains("Level Levels/level_0007: not a level file (nested 70001 deep"));
    }
    // Shallow enough to parse: entries that are not text are named by type and size.
    LogCapture cap;
    auto d = LevelData::Parse(R"({"cellData": [[[1, 2], 3], {"a": [4]}, "0,1,0,0"]})", "x");
    ASSERT_TRUE(d);
    // The size counts direct items only: [[1, 2], 3] holds two, the inner list and the 3.
    EXPECT_EQ(cap.Count("Invalid format - array of 2 items"), 1u);
    EXPECT_EQ(cap.Count("Invalid format - object of 1 members"), 1u);
    // A long text entry is cut in the log line.
    cap.Clear();
    LevelData longEntry = Make({std::string(5000, '7')});
    longEntry.Initialize();
    ASSERT_EQ(cap.Lines().size(), 1u);
    // The line must stay short however long the entry is, but it still states the full length of
    // 5000.
    EXPECT_LT(cap.Lines()[0].text.size(), 200u);
    EXPECT_NE(cap.Lines()[0].text.find("(5000 characters)"), std::string::npos);
}

// Found by fuzzing: a pivot near the int limit became a float and then an int again (undefined).
TEST(LevelData, PositionsOutsideTheGridsRangeAreRefused) {
    LogCapture cap;
    auto d = LevelData::Parse(R"({"cellData":["11,3,8,5", "1,1,70000,0", "2,1,0,-70000", "3,2,65536,-65536"],
                                  "pivotData":["11,2147483644", "11,8,-2147483648"]})", "x");
    ASSERT_TRUE(d);
    d->Initialize();
    // The first and last cells stay: 65536 and -65536 are still inside the range, while 70000 and
    // -70000 are not.
    ASSERT_EQ(d->Grids.size(), 2u);
    EXPECT_EQ(cap.Count("lies outside the grid's range"), 2u);
    // "11,2147483644" is reported twice, for its missing row and for its value; the other pivot
    // entry once, for its value.
    EXPECT_EQ(cap.Count("Invalid format - 11,"), 3u);  // the short one also for its shape
    LevelData untouched = Make({"11,3,8,5"});
    untouched.Initialize();
    // An out-of-range pivot is refused whole: the valid column 8 is not kept, and the piece ends
    // up as if it had no entry.
    EXPECT_EQ(d->Pieces.Find(11)->Pivot(), untouched.Pieces.Find(11)->Pivot());
}

TEST(LevelData, WrittenTextReadsBackTheSame) {
    LevelData d = Make({"0,1,0,0", "0,1,0,1", "1,3,4,4"}, {"0,1,1", "1,5,1"});
    // ToJson is called without Initialize, so it must write from the two text lists and not from
    // Grids or Pieces.
    const auto again = LevelData::Parse(d.ToJson(), "x");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->cellData, d.cellData);
    EXPECT_EQ(again->pivotData, d.pivotData);
}

TEST(LevelData, ResourcePathNames) {
    EXPECT_EQ(LevelData::GetResourcePathName(7), "Levels/level_0007");
    EXPECT_EQ(LevelData::GetResourcePathName(270), "Levels/level_0270");
    EXPECT_EQ(LevelData::GetResourcePathName(9000), "Levels/level_9000");
    // Four digits are a minimum width, so longer numbers are not cut.
    EXPECT_EQ(LevelData::GetResourcePathName(12345), "Levels/level_12345");
}

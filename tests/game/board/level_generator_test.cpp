/*
 * Generates levels from a level number and a seed, and checks the text, the counts and the plan
 * behind them. Equal inputs must give equal text, and LevelChecker judges each finished text by
 * the rules that level files must meet. The last test looks at the plan alone, where difficulty
 * rises in groups of 90 levels made of rows of nine.
 */
#include "game/board/level_generator.h"

#include <gtest/gtest.h>

#include "game/board/level_checker.h"
#include "game/board/level_data.h"

using Combyx::LevelGenerator;

TEST(LevelGenerator, SameSeedSameLevelOtherSeedOtherLevel) {
    for (int level : {1, 57, 200, 9001}) {
        const auto a = LevelGenerator::Generate(level, 5);
        const auto b = LevelGenerator::Generate(level, 5);
        const auto c = LevelGenerator::Generate(level, 6);
        // Generate can come back empty, so this must hold before the results are dereferenced.
        ASSERT_TRUE(a && b && c) << level;
        EXPECT_EQ(a->text, b->text) << level;
        EXPECT_NE(a->text, c->text) << level;
    }
}

TEST(LevelGenerator, LevelsMeetTheContentRules) {
    // The numbers sit on both sides of each change in the rules, such as 14 and 15 for stones or
    // 39 and 40 for extras.
    for (int level : {1, 10, 14, 15, 39, 40, 91, 133, 180, 181, 269, 270, 9000, 9001}) {
        const auto made = LevelGenerator::Generate(level, 11);
        ASSERT_TRUE(made) << level;
        const auto faults = Combyx::LevelChecker::Check(made->text, "generated");
        EXPECT_TRUE(faults.empty()) << level << ": " << (faults.empty() ? "" : faults[0]);
        EXPECT_LE(made->pieces, LevelGenerator::MAX_PIECES);
        EXPECT_GE(made->solutions, 1u);
        if (level < 15) {
            EXPECT_EQ(made->stones, 0) << level;
        }
        if (level < 40 || level >= 9000) {
            EXPECT_EQ(made->extras, 0) << level;
        }
        // Level 10 is the smallest after it; past the first row nothing falls to forced moves.
        if (level == 10) {
            EXPECT_EQ(made->pieces, LevelGenerator::MIN_PIECES_AFTER_10);
            EXPECT_EQ(made->cells, LevelGenerator::MIN_CELLS_AFTER_10);
        }
        if (level > 10 && level < 9000) {
            EXPECT_GE(made->pieces, LevelGenerator::MIN_PIECES_AFTER_10) << level;
            EXPECT_GE(made->cells, LevelGenerator::MIN_CELLS_AFTER_10) << level;
            EXPECT_FALSE(made->grade.ForcedOnly()) << level;
        }
    }
    // The first level that may have a stone has exactly one, and likewise for extras at level 40.
    EXPECT_EQ(LevelGenerator::Generate(15, 11)->stones, 1);
    EXPECT_EQ(LevelGenerator::Generate(40, 11)->extras, 1);
    EXPECT_EQ(LevelGenerator::Generate(9000, 11)->pieces, 2);
    EXPECT_EQ(LevelGenerator::Generate(9001, 11)->pieces, 3);
}

TEST(LevelGenerator, DifficultyRisesThroughAGroupAndAcrossGroups) {
    // The seed is fixed, so that the comparisons depend on the level number alone.
    const auto d = [](int level) { return LevelGenerator::PlanFor(level, 1).difficulty; };
    EXPECT_LT(d(1), d(89));
    EXPECT_LT(d(91), d(179));
    EXPECT_LT(d(1), d(91));
    EXPECT_LT(d(91), d(181));
    EXPECT_LT(d(86), d(85));  // a breather
    // A breather is the fifth level of a row: 14 is 9 + 5, and 104 is 90 + 9 + 5. Levels 5 and 95
    // have that position too, but lie in the first row of their group.
    EXPECT_TRUE(LevelGenerator::IsBreather(14));
    EXPECT_FALSE(LevelGenerator::IsBreather(5));    // the first row of a group has none
    EXPECT_FALSE(LevelGenerator::IsBreather(95));
    EXPECT_TRUE(LevelGenerator::IsBreather(104));
    EXPECT_LT(LevelGenerator::TargetGrade(14), LevelGenerator::TargetGrade(13));
    EXPECT_LT(LevelGenerator::TargetGrade(91), LevelGenerator::TargetGrade(90));  // a step back
    EXPECT_LT(LevelGenerator::TargetGrade(90), LevelGenerator::TargetGrade(180));
    // Harder levels allow fewer solutions.
    EXPECT_GE(LevelGenerator::PlanFor(3, 1).maxSolutions, LevelGenerator::PlanFor(250, 1).maxSolutions);
    EXPECT_EQ(LevelGenerator::PlanFor(250, 1).maxSolutions, 1);
}

/*
 * Pins down the arithmetic of the hexagonal grid with plain function calls, without an engine or
 * scene. Cells are turned into local positions, shapes are moved between columns under the parity
 * rule, neighbours are measured by distance, and points are mapped back to cells. The position
 * examples come first because the shape, neighbour and point tests use those positions as their
 * yardstick.
 */
#include "game/board/hex_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <glm/geometric.hpp>

using Combyx::HexGrid;
using P = glm::ivec2;

TEST(HexGrid, LocalPositionsOfTheExamples) {
    struct Case {
        int col, row;
        float x, y;
    };
    // Columns are 63 apart and rows 72.744, starting from (42, 36.372), and an odd column sits
    // half a row higher. So (2,3) gives x = 42 + 2*63 = 168 and y = 36.372 + 3*72.744 = 254.604,
    // while (-1,0) gives x = -21 and y = 36.372 + 36.372 = 72.744.
    const Case cases[] = {
        {0, 0, 42.0f, 36.372f}, {1, 0, 105.0f, 72.744f}, {2, 3, 168.0f, 254.604f},
        {-1, 0, -21.0f, 72.744f},  // oddness from the lowest bit holds for negative columns
        {8, 6, 546.0f, 472.836f},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = HexGrid::GetLocalPosition(c.col, c.row);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.col << "," << c.row;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.col << "," << c.row;
        EXPECT_EQ(p.z, 0.0f);
    }
    // The vector form truncates.
    EXPECT_EQ(HexGrid::GetLocalPosition(glm::vec2(2.9f, 3.7f)), HexGrid::GetLocalPosition(2, 3));
}

TEST(HexGrid, ParityCorrectionExamples) {
    struct Case {
        std::vector<P> offsets;
        int centreCol;
        P target;
        std::vector<P> expected;
    };
    // Offsets are relative to a centre in column centreCol, whose parity decides the shift. In the
    // last case 0 goes to -1, even to odd: offset (2,0) stays level and gives (1,0), while (3,1)
    // gains a row and gives (2, 0+1+1) = (2,2).
    const Case cases[] = {
        {{{0, 0}, {1, 0}}, 0, {3, 2}, {{3, 2}, {4, 3}}},    // even centre to an odd column
        {{{0, 0}, {1, 0}}, 0, {4, 2}, {{4, 2}, {5, 2}}},    // even to even: unchanged
        {{{0, 0}, {-1, 0}}, 2, {3, 2}, {{3, 2}, {2, 3}}},   // left-hand odd offset
        {{{0, 0}, {1, 0}}, 1, {4, 2}, {{4, 2}, {5, 1}}},    // odd centre to an even column
        {{{0, 0}, {0, 1}, {0, 2}}, 0, {5, 1}, {{5, 1}, {5, 2}, {5, 3}}},  // straight column: no shift
        {{{0, 0}, {2, 0}, {3, 1}}, 0, {-1, 0}, {{-1, 0}, {1, 0}, {2, 2}}},  // moving left: odd dx shifts, even kept
    };
    for (const Case& c : cases) EXPECT_EQ(HexGrid::Translate(c.offsets, c.centreCol, c.target), c.expected);
}

// A move keeps the drawn shape (every cell at the same place relative to the centre) and a move
// back restores the cells.
TEST(HexGrid, TranslationKeepsTheShapeAndReverses) {
    const std::vector<std::vector<P>> shapes = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}},
        {{0, 0}, {1, -1}, {2, -1}, {3, -2}, {-1, 0}},
        {{0, 0}, {-2, 1}, {-1, 1}, {1, 3}, {3, -1}},
    };
    for (const auto& offsets : shapes) {
        for (int centreCol = -3; centreCol <= 3; ++centreCol) {
            std::vector<P> own;
            // The shape's real cells, with its centre in row 4; offsets alone say nothing about
            // how it is drawn until the column is known.
            for (P o : offsets) own.push_back(o + P{centreCol, 4});
            for (int tc = -4; tc <= 5; ++tc) {
                const P target{tc, 2};
                const auto moved = HexGrid::Translate(offsets, centreCol, target);
                ASSERT_EQ(moved.front(), target);
                const glm::vec3 o0 = HexGrid::GetLocalPosition(own[0].x, own[0].y);
                const glm::vec3 m0 = HexGrid::GetLocalPosition(moved[0].x, moved[0].y);
                for (size_t i = 0; i < offsets.size(); ++i) {
                    // Differences from the centre cancel the move itself, leaving only the drawn
                    // shape to compare.
                    const glm::vec3 a = HexGrid::GetLocalPosition(own[i].x, own[i].y) - o0;
                    const glm::vec3 b = HexGrid::GetLocalPosition(moved[i].x, moved[i].y) - m0;
                    EXPECT_NEAR(a.x, b.x, 1e-3f);
                    EXPECT_NEAR(a.y, b.y, 1e-3f);
                }
                std::vector<P> back;
                // Offsets are taken anew from the moved centre, since a parity change has altered
                // them. With centre column 0 and target (1,2), offset (1,0) lands on (2,3) and
                // becomes (1,1); going back to (0,4) gives row 4+1-1 = 4, the original cell (1,4).
                for (P m : moved) back.push_back(m - target);
                EXPECT_EQ(HexGrid::Translate(back, target.x, own[0]), own);
            }
        }
    }
}

TEST(HexGrid, NeighboursAreOneHexApart) {
    for (P c : {P{0, 0}, P{1, 0}, P{4, 3}, P{-3, 2}}) {
        const glm::vec3 pc = HexGrid::GetLocalPosition(c.x, c.y);
        for (P n : HexGrid::Neighbours(c)) {
            const glm::vec3 pn = HexGrid::GetLocalPosition(n.x, n.y);
            // A vertical neighbour is 72.744 away; a diagonal one lies 63 across and 36.372 up or
            // down, about 72.746. The tolerance absorbs that difference.
            EXPECT_NEAR(glm::length(glm::vec2(pn - pc)), HexGrid::HEIGHT, 0.05f) << c.x << "," << c.y;
            EXPECT_TRUE(HexGrid::AreNeighbours(n, c));  // symmetric
        }
        EXPECT_FALSE(HexGrid::AreNeighbours(c, c));
    }
    // The ends (0,0) and (2,0) do not touch each other; a chain through (1,0) is enough.
    EXPECT_TRUE(HexGrid::IsConnected(std::vector<P>{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_TRUE(HexGrid::IsConnected(std::vector<P>{{0, 0}, {1, -1}}));  // even column: down-right
    // From an even column, (1,1) is one and a half rows up, so it does not touch (0,0).
    EXPECT_FALSE(HexGrid::IsConnected(std::vector<P>{{0, 0}, {1, 1}}));
    // No cells at all count as not connected.
    EXPECT_FALSE(HexGrid::IsConnected(std::vector<P>{}));
}

TEST(HexGrid, CellAtFindsTheHexagonHoldingAPoint) {
    // Every cell's centre and points well inside it map back to it, on both column parities and
    // on negative rows and columns.
    for (int col = -3; col <= 9; ++col)
        for (int row = -2; row <= 7; ++row) {
            const glm::vec2 c(HexGrid::GetLocalPosition(col, row));
            // A hexagon reaches 42 to either side and 36.372 up and down, so 30 and 33 stay inside
            // along the axes, and (20,25) probes towards a corner.
            for (const glm::vec2 d : {glm::vec2(0), glm::vec2(30, 0), glm::vec2(-30, 0), glm::vec2(0, 33), glm::vec2(0, -33),
                                      glm::vec2(20, 25), glm::vec2(-20, -25)})
                EXPECT_EQ(HexGrid::CellAt(c + d), P(col, row)) << col << "," << row << " + " << d.x << "," << d.y;
        }
    // A wild float position keeps inside the int range instead of overflowing.
    EXPECT_EQ(HexGrid::ToCell({3e10f, -3e10f}), P(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()));
    // Truncation goes towards zero: -1.5 becomes -1, where rounding down would give -2.
    EXPECT_EQ(HexGrid::ToCell({2.9f, -1.5f}), P(2, -1)) << "truncated like the board's positions";
}

TEST(HexGrid, TheFloatTranslationIsTheIntegerRule) {
    const std::vector<P> offsets{{0, 0}, {1, 0}, {-1, 1}, {3, -2}, {0, 2}};
    std::vector<glm::vec2> floats;
    for (const P& o : offsets) floats.emplace_back(static_cast<float>(o.x), static_cast<float>(o.y));
    std::vector<glm::vec2> out;
    // Both ranges cross zero, so all four parity pairings occur, with negative columns among them.
    for (int centre = -2; centre <= 3; ++centre)
        for (int target = -3; target <= 4; ++target) {
            // out is reused from round to round, so the call must replace its contents rather than
            // append; the size check below would catch leftovers.
            HexGrid::Translate(floats, static_cast<float>(centre), glm::vec2(static_cast<float>(target), 5.0f), out);
            const std::vector<P> ints = HexGrid::Translate(offsets, centre, {target, 5});
            ASSERT_EQ(out.size(), ints.size());
            // For centre 0 and target 1, offset (3,-2) must come out as (4, 5-2+1) = (4,4) from
            // both forms.
            for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(HexGrid::ToCell(out[i]), ints[i]) << centre << "→" << target;
        }
}

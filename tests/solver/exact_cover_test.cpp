#include "solver/exact_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <vector>

#include "solver/pentomino_problem.h"

using solver::ExactCover;

namespace {

// Every case runs on both engines: they must count the same covers.
class ExactCoverTest : public testing::TestWithParam<ExactCover::Engine> {
protected:
    ExactCover& Use(ExactCover& x) {
        x.SetEngine(GetParam());
        return x;
    }
};

// Knuth's example: the only cover is options {0, 3, 4} (A D / B G / C E F).
ExactCover KnuthExample() {
    ExactCover x(7);
    x.AddOption(std::vector{2, 4, 5});
    x.AddOption(std::vector{0, 3, 6});
    x.AddOption(std::vector{1, 2, 5});
    x.AddOption(std::vector{0, 3});
    x.AddOption(std::vector{1, 6});
    x.AddOption(std::vector{3, 4, 6});
    return x;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ExactCoverTest,
                         testing::Values(ExactCover::Engine::Links, ExactCover::Engine::Bits),
                         [](const auto& info) { return info.param == ExactCover::Engine::Links ? "Links" : "Bits"; });

TEST_P(ExactCoverTest, FindsTheOnlyCoverAndCanSolveAgain) {
    ExactCover x = KnuthExample();
    Use(x);
    for (int round = 0; round < 2; ++round) {
        const auto r = x.Solve();
        EXPECT_EQ(r.solutions, 1u);
        EXPECT_TRUE(r.complete);
        EXPECT_GT(r.nodes, 0u);
        std::vector<int> first = r.first;
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int>{0, 3, 4}));
    }
}

TEST_P(ExactCoverTest, NoCoverWhenAnItemHasNoOption) {
    ExactCover x(3);
    Use(x).AddOption(std::vector{0, 1});
    const auto r = x.Solve();
    EXPECT_EQ(r.solutions, 0u);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.first.empty());
}

TEST(ExactCover, RejectsBadOptions) {
    ExactCover x(2, {1});
    EXPECT_EQ(x.AddOption(std::vector<int>{}), -1);
    EXPECT_EQ(x.AddOption(std::vector{0, 3}), -1);
    EXPECT_EQ(x.AddOption(std::vector{-1}), -1);
    EXPECT_EQ(x.AddOption(std::vector{1, 1}), -1);
    EXPECT_EQ(x.AddOption(std::vector{0, 1, 2}), 0);
    EXPECT_EQ(x.Options(), 1);
}

TEST_P(ExactCoverTest, LimitAndVisitorStopTheSearch) {
    // Four cells in a row, tiled by singles and dominoes: 5 ways (Fibonacci).
    ExactCover x(4);
    Use(x);
    for (int i = 0; i < 4; ++i) x.AddOption(std::vector{i});
    for (int i = 0; i < 3; ++i) x.AddOption(std::vector{i, i + 1});
    EXPECT_EQ(x.Solve().solutions, 5u);
    const auto limited = x.Solve(3);
    EXPECT_EQ(limited.solutions, 3u);
    EXPECT_FALSE(limited.complete);
    std::set<std::vector<int>> seen;
    const auto visited = x.Solve(100, [&](std::span<const int> opts) {
        std::vector<int> v(opts.begin(), opts.end());
        std::sort(v.begin(), v.end());
        seen.insert(v);
        return seen.size() < 2;
    });
    EXPECT_EQ(visited.solutions, 2u);
    EXPECT_FALSE(visited.complete);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(x.Solve().solutions, 5u);  // restored after an early stop
}

TEST_P(ExactCoverTest, SecondaryItemsAreOptionalAndCapacityCountsSetsOnce) {
    // Three cells; three interchangeable single-cell pieces of which only two exist (capacity 2
    // on item 3), plus one distinct piece (item 4) that can cover any one cell.
    ExactCover x(3, {2, 1});
    Use(x);
    for (int c = 0; c < 3; ++c) {
        x.AddOption(std::vector{c, 3});
        x.AddOption(std::vector{c, 4});
    }
    // Each cover uses the distinct piece on one cell and the two copies on the others: 3 covers,
    // not 6, because copies are not told apart.
    EXPECT_EQ(x.Solve().solutions, 3u);

    // With an unused secondary item the cover is still exact.
    ExactCover y(2, {1});
    Use(y).AddOption(std::vector{0, 1});
    y.AddOption(std::vector{0, 2});
    y.AddOption(std::vector{1});
    EXPECT_EQ(y.Solve().solutions, 2u);
}

TEST_P(ExactCoverTest, PentominoThreeByTwenty) {
    // Two tilings up to symmetry, each in four orientations of the rectangle.
    ExactCover x = solver::PentominoProblem::Build(20, 3);
    Use(x);
    const auto r = x.Solve();
    EXPECT_EQ(r.solutions, 8u);
    EXPECT_EQ(r.first.size(), 12u);
}

TEST_P(ExactCoverTest, PentominoOptionsKeepTheCount) {
    struct Case {
        solver::PentominoOptions options;
        uint64_t solutions;
    };
    // On 3 × 20 the X piece always sits on the middle row, so the quarter only drops the
    // left-right mirror images.
    const Case cases[] = {
        {{.oneQuarter = false, .regionRule = true, .regionMultiple = false}, 8},
        {{.oneQuarter = false, .regionRule = true, .regionMultiple = true}, 8},
        {{.oneQuarter = true, .regionRule = false, .regionMultiple = false}, 4},
        {{.oneQuarter = true, .regionRule = true, .regionMultiple = true}, 4},
    };
    ExactCover plain = solver::PentominoProblem::Build(20, 3);
    const uint64_t plainNodes = Use(plain).Solve().nodes;
    for (const Case& c : cases) {
        ExactCover x = solver::PentominoProblem::Build(20, 3, c.options);
        const auto r = Use(x).Solve();
        EXPECT_EQ(r.solutions, c.solutions);
        EXPECT_EQ(r.first.size(), 12u);
        // Both options cut the search (the links engine takes no region rule).
        if (c.options.oneQuarter || GetParam() == ExactCover::Engine::Bits) {
            EXPECT_LT(r.nodes, plainNodes);
        }
    }
}

TEST(ExactCover, RegionRuleCutsPartialCoversAndChecksItems) {
    // A row of four cells, dominoes only, neighbours along the row. Covering cells 1-2 first would
    // leave two single cells; the rule must cut that branch but keep the one cover.
    ExactCover x(4);
    for (int i = 0; i < 3; ++i) x.AddOption(std::vector{i, i + 1});
    EXPECT_FALSE(x.SetRegionRule({{4}}, 2));
    EXPECT_FALSE(x.SetRegionRule({{}, {}, {}, {}, {}}, 2));
    ASSERT_TRUE(x.SetRegionRule({{1}, {2}, {3}}, 2, 2));
    x.SetEngine(ExactCover::Engine::Bits);
    const auto r = x.Solve();
    EXPECT_EQ(r.solutions, 1u);
    EXPECT_EQ(r.first, (std::vector<int>{0, 2}));
    EXPECT_EQ(r.nodes, 2u);
    // A broken promise cuts real covers: the rule is the problem's word, not checked.
    ASSERT_TRUE(x.SetRegionRule({{1}, {2}, {3}}, 3));
    EXPECT_EQ(x.Solve().solutions, 0u);

    // Past 64 items: a row of 100 cells, dominoes up to cell 60, then pieces of two and three
    // cells. Every tiling is still found, with fewer placements tried once single-cell gaps are
    // cut off.
    const int n = 100, start = 60;
    ExactCover row(n);
    std::vector<std::vector<int>> next(n);
    for (int i = 0; i + 1 < n; ++i) {
        next[i].push_back(i + 1);
        row.AddOption(std::vector{i, i + 1});
        if (i >= start && i + 2 < n) row.AddOption(std::vector{i, i + 1, i + 2});
    }
    std::vector<uint64_t> ways(n + 1, 0);
    ways[0] = 1;
    for (int i = 2; i <= n; ++i) ways[i] = ways[i - 2] + (i >= 3 ? ways[i - 3] : 0);
    row.SetEngine(ExactCover::Engine::Bits);
    const auto plain = row.Solve();
    ASSERT_TRUE(row.SetRegionRule(next, 2));
    const auto cut = row.Solve();
    EXPECT_EQ(plain.solutions, ways[n - start]);
    EXPECT_EQ(cut.solutions, ways[n - start]);
    EXPECT_LT(cut.nodes, plain.nodes);
}

namespace {

// Hex cells in a 3 × 6 parallelogram, three links each way, tiled by every piece of three cells
// (rows, bends and triangles) and, when asked, dominoes: no region of fewer than three cells (one
// with dominoes) can be filled. `minimum` 1 sets no region rule.
ExactCover HexTiling(bool dominoes, int minimum) {
    const int w = 3, h = 6;
    const auto cell = [&](int q, int r) { return q * h + r; };
    std::vector<std::vector<int>> next(w * h), links(w * h);
    for (int q = 0; q < w; ++q)
        for (int r = 0; r < h; ++r) {
            const int steps[3][2] = {{0, 1}, {1, 0}, {1, -1}};
            for (const auto& s : steps) {
                const int nq = q + s[0], nr = r + s[1];
                if (nq >= w || nr < 0 || nr >= h) continue;
                next[cell(q, r)].push_back(cell(nq, nr));
                links[cell(q, r)].push_back(cell(nq, nr));
                links[cell(nq, nr)].push_back(cell(q, r));
            }
        }
    std::set<std::vector<int>> pieces;
    for (int a = 0; a < w * h; ++a)
        for (int b : links[a]) {
            if (dominoes && a < b) pieces.insert({a, b});
            for (int c : links[a]) {
                if (b >= c) continue;
                std::vector<int> t{a, b, c};
                std::sort(t.begin(), t.end());
                pieces.insert(t);
            }
        }
    ExactCover x(w * h);
    for (const auto& p : pieces) x.AddOption(p);
    x.SetRegionRule(next, minimum);
    return x;
}

}  // namespace

TEST(ExactCover, RegionRuleOnHexCellsKeepsTheCount) {
    for (bool dominoes : {false, true}) {
        ExactCover plain = HexTiling(dominoes, 1), cut = HexTiling(dominoes, dominoes ? 2 : 3);
        plain.SetEngine(ExactCover::Engine::Links);
        cut.SetEngine(ExactCover::Engine::Bits);
        const auto want = plain.Solve();
        const auto got = cut.Solve();
        ASSERT_GT(want.solutions, 1u);
        EXPECT_EQ(got.solutions, want.solutions) << dominoes;
        plain.SetEngine(ExactCover::Engine::Bits);
        EXPECT_LT(got.nodes, plain.Solve().nodes) << dominoes;
    }
}

TEST(ExactCover, BitsNeedsItemsThatFit) {
    ExactCover small(128);
    EXPECT_TRUE(small.UsesBits());
    ExactCover big(129);
    EXPECT_FALSE(big.UsesBits());
    // Items of a higher capacity take no bit.
    ExactCover counted(128, std::vector<int>(10, 3));
    EXPECT_TRUE(counted.UsesBits());
    counted.SetEngine(ExactCover::Engine::Links);
    EXPECT_FALSE(counted.UsesBits());

    // Past 64 primary items the search continues in the high word.
    ExactCover wide(100);
    for (int i = 0; i < 100; i += 2) wide.AddOption(std::vector{i, i + 1});
    for (int i = 0; i < 100; ++i) wide.AddOption(std::vector{i});
    ASSERT_TRUE(wide.UsesBits());
    const auto r = wide.Solve(1);
    EXPECT_EQ(r.solutions, 1u);
    std::vector<int> covered(100, 0);
    for (int o : r.first) {
        if (o < 50) {
            ++covered[2 * o];
            ++covered[2 * o + 1];
        } else {
            ++covered[o - 50];
        }
    }
    EXPECT_EQ(covered, std::vector<int>(100, 1));
    // Fifty independent pairs, each one domino or two singles: 2^50 covers, counted to a limit.
    EXPECT_EQ(wide.Solve(1000).solutions, 1000u);
}

TEST_P(ExactCoverTest, NodeBudgetAndStopFlagEndTheSearch) {
    // A row of 24 cells tiled by singles and dominoes: 75,025 covers, far more nodes than the budget.
    const int n = 24;
    ExactCover x(n);
    Use(x);
    for (int i = 0; i < n; ++i) x.AddOption(std::vector{i});
    for (int i = 0; i + 1 < n; ++i) x.AddOption(std::vector{i, i + 1});

    ExactCover::Limits budget;
    budget.nodes = 50;
    const auto spent = x.Solve(budget);
    EXPECT_EQ(spent.nodes, 50u);
    EXPECT_FALSE(spent.complete);
    EXPECT_EQ(spent.stopped, ExactCover::Stop::Nodes);
    EXPECT_GT(spent.solutions, 0u);

    std::atomic<bool> stop{true};
    ExactCover::Limits flagged;
    flagged.stop = &stop;
    const auto none = x.Solve(flagged);
    EXPECT_EQ(none.nodes, 0u);
    EXPECT_EQ(none.stopped, ExactCover::Stop::Flag);

    // Set while the search runs (as another thread would): it ends within a few thousand nodes.
    stop = false;
    const auto late = x.Solve(flagged, [&](std::span<const int>) {
        stop = true;
        return true;
    });
    EXPECT_EQ(late.stopped, ExactCover::Stop::Flag);
    EXPECT_LT(late.solutions, 75025u);

    const auto all = x.Solve();
    EXPECT_EQ(all.solutions, 75025u);
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(all.stopped, ExactCover::Stop::None);
    EXPECT_EQ(x.Solve(7).stopped, ExactCover::Stop::Solutions);
}

TEST_P(ExactCoverTest, FirstItemsKeepTheCountAndCutTheSearch) {
    // X first on 3 × 20, X in one quarter (the links engine ignores the order).
    ExactCover plain = solver::PentominoProblem::Build(20, 3, {.oneQuarter = true});
    const auto p = Use(plain).Solve();
    ExactCover first = solver::PentominoProblem::Build(20, 3, {.oneQuarter = true, .xFirst = true});
    const auto f = Use(first).Solve();
    EXPECT_EQ(f.solutions, p.solutions);
    EXPECT_EQ(f.first.size(), 12u);
    if (GetParam() == ExactCover::Engine::Bits) {
        EXPECT_LT(f.nodes, p.nodes);
    }

    // A secondary item named first also keeps the covers where it stays unused: {0,1} or {0,2}
    // with {1} alone, and the budget counts its options too.
    ExactCover y(2, {1, 1});
    Use(y).AddOption(std::vector{0, 1});
    y.AddOption(std::vector{0, 2});
    y.AddOption(std::vector{1});
    y.AddOption(std::vector{1, 3});
    y.AddOption(std::vector{3});  // no primary item: never part of a cover
    ASSERT_TRUE(y.SetFirstItems({3, 2}));
    EXPECT_EQ(y.Solve().solutions, 3u);
    ExactCover::Limits one;
    one.nodes = 1;
    EXPECT_EQ(y.Solve(one).nodes, 1u);

    EXPECT_FALSE(y.SetFirstItems({4}));
    ExactCover counted(1, {2});
    EXPECT_FALSE(counted.SetFirstItems({1}));
    EXPECT_TRUE(counted.SetFirstItems({0}));
}

TEST(PentominoProblem, AllTilingsOfSixByTenFromOneQuarterAndTheirMirrors) {
    std::set<std::vector<int>> seen;
    const auto t = solver::PentominoProblem::SolveAll(10, 6, [&](std::span<const int> cells) {
        seen.emplace(cells.begin(), cells.end());
        return true;
    });
    EXPECT_EQ(t.solutions, 9356u);
    EXPECT_EQ(seen.size(), 9356u);  // every image a new tiling
    for (const auto& tiling : seen) {
        std::vector<int> count(12, 0);
        for (int piece : tiling) ++count[static_cast<size_t>(piece)];
        ASSERT_EQ(count, std::vector<int>(12, 5));
    }
    // Odd sides: the whole search, X first.
    EXPECT_EQ(solver::PentominoProblem::SolveAll(20, 3).solutions, 8u);
}

TEST(ExactCover, ASearchInSlicesCountsWhatOneSearchCounts) {
    // Problems of each shape the bit engine runs: one word with the fill by runs, named first
    // items (a secondary one among them), capacities, the region rule past 64 items, holes cut
    // by shifts on hex cells.
    std::vector<ExactCover> problems;
    problems.push_back(ExactCover(18));
    for (int i = 0; i < 18; ++i) problems.back().AddOption(std::vector{i});
    for (int i = 0; i + 1 < 18; ++i) problems.back().AddOption(std::vector{i, i + 1});
    problems.push_back(solver::PentominoProblem::Build(20, 3, {.oneQuarter = true, .regionRule = true, .xFirst = true}));
    problems.push_back(ExactCover(6, {2, 1}));
    for (int c = 0; c < 6; ++c) {
        problems.back().AddOption(std::vector{c, 6});
        problems.back().AddOption(std::vector{c, 7});
        if (c + 1 < 6) problems.back().AddOption(std::vector{c, c + 1});
    }
    problems.back().SetFirstItems({7});
    problems.push_back(ExactCover(90));
    std::vector<std::vector<int>> next(90);
    for (int i = 0; i + 1 < 90; ++i) {
        next[i].push_back(i + 1);
        problems.back().AddOption(std::vector{i, i + 1});
        if (i >= 66 && i + 2 < 90) problems.back().AddOption(std::vector{i, i + 1, i + 2});
    }
    problems.back().SetRegionRule(next, 2);
    problems.push_back(HexTiling(false, 3));

    for (size_t p = 0; p < problems.size(); ++p) {
        ExactCover& x = problems[p];
        x.SetEngine(ExactCover::Engine::Bits);
        const auto whole = x.Solve(100000);
        ASSERT_GT(whole.solutions, 1u) << p;
        for (uint64_t budget : {1u, 7u, 500u}) {
            ExactCover::Limits slice;
            slice.nodes = budget;
            slice.solutions = 100000;
            auto r = x.Solve(slice);
            uint64_t solutions = r.solutions, nodes = r.nodes, slices = 1;
            std::vector<int> first = r.first;
            while (r.stopped == ExactCover::Stop::Nodes) {
                ASSERT_TRUE(x.CanContinue());
                ASSERT_LE(r.nodes, budget);
                slice.solutions = 100000 - solutions;  // the limit counts one slice
                r = x.Continue(slice);
                if (first.empty()) first = r.first;
                solutions += r.solutions;
                nodes += r.nodes;
                ++slices;
            }
            EXPECT_EQ(solutions, whole.solutions) << p << " budget " << budget;
            EXPECT_EQ(nodes, whole.nodes) << p << " budget " << budget;
            EXPECT_EQ(first, whole.first) << p << " budget " << budget;
            EXPECT_GE(slices, whole.nodes / budget) << p;
            EXPECT_FALSE(x.CanContinue());
        }
    }
    // Nothing to take up after a search that ran to its end, or on the links engine.
    ExactCover links = solver::PentominoProblem::Build(20, 3);
    links.SetEngine(ExactCover::Engine::Links);
    ExactCover::Limits tiny;
    tiny.nodes = 3;
    EXPECT_EQ(links.Solve(tiny).stopped, ExactCover::Stop::Nodes);
    EXPECT_FALSE(links.CanContinue());
    const auto none = links.Continue(tiny);
    EXPECT_FALSE(none.complete);
    EXPECT_EQ(none.nodes, 0u);
}

#include "game/board/level_grader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "game/board/hex_grid.h"
#include "game/board/level_solver.h"

namespace Combyx {
namespace {

// Board cells are bits of one word: the editor's grid has 63 cells.
using Cells = uint64_t;

struct Group {
    int size = 0;
    std::vector<Cells> places;  // on the empty board
};

struct State {
    Cells free = 0;
    std::vector<int> left;                  // pieces left per group
    std::vector<std::vector<Cells>> places; // places still open per group
};

struct Line {
    int forced = 0, regions = 0;
};

struct Outcome {
    bool good = false;
    double cost = 0;
    int depth = 0;
    Line line;
};

class Grader {
public:
    Grader(std::vector<Group> groups, std::vector<Cells> neighbours, uint64_t budget)
        : m_groups(std::move(groups)), m_nb(std::move(neighbours)), m_budget(budget) {}

    Outcome Explore(State s) {
        Line line;
        const Result r = Propagate(s, line);
        if (r == Result::Solved) return Outcome{true, 0, 0, line};
        if (r == Result::Dead) return Outcome{false, 0, 0, line};

        const auto choices = Choices(s);
        std::vector<Outcome> outs;
        for (const auto& [g, p] : choices) {
            if (m_spent >= m_budget) break;
            State next = s;
            Place(next, g, p);
            outs.push_back(Explore(std::move(next)));
        }
        Outcome out;
        int good = 0;
        double goodCost = 0, badCost = 0;
        for (const Outcome& o : outs) {
            out.depth = std::max(out.depth, o.depth + 1);
            if (o.good) {
                if (good == 0) out.line = o.line;
                ++good;
                goodCost += o.cost;
            } else {
                badCost += 1 + o.cost;
            }
        }
        out.line.forced += line.forced;
        out.line.regions += line.regions;
        out.good = good > 0;
        // Tried in random order, a wrong choice comes before every right one with chance 1/(good+1);
        // a wrong one costs its trial and its refutation, a right one only what follows it.
        out.cost = good ? badCost / (good + 1) + goodCost / good : badCost;
        return out;
    }

    bool Spent() const { return m_spent >= m_budget; }

private:
    enum class Result { Solved, Dead, Stuck };

    void Place(State& s, size_t g, Cells p) {
        s.free &= ~p;
        --s.left[g];
    }

    // Sizes the remaining pieces can make together, one bit per size.
    uint64_t Sums(const State& s, int without = -1) const {
        uint64_t sums = 1;
        for (size_t g = 0; g < m_groups.size(); ++g) {
            const int n = s.left[g] - (static_cast<int>(g) == without);
            for (int k = 0; k < n; ++k) sums |= sums << m_groups[g].size;
        }
        return sums;
    }

    // The free region around `seed`, grown until it holds more than `cap` cells.
    int RegionSize(Cells seed, Cells within, Cells& region, int cap) const {
        region = seed;
        Cells frontier = seed;
        int size = 0;
        while (frontier && size <= cap) {
            Cells grow = 0;
            for (Cells f = frontier; f; f &= f - 1, ++size) grow |= m_nb[std::countr_zero(f)];
            frontier = grow & within & ~region;
            region |= frontier;
        }
        return frontier ? cap + 1 : size;
    }

    // Every pocket of `within` next to `around`, up to `cap` cells, must be a size the pieces make.
    bool PocketsFit(Cells within, Cells around, uint64_t sums, int cap) const {
        Cells seeds = around & within;
        while (seeds) {
            Cells region;
            const int size = RegionSize(seeds & -seeds, within, region, cap);
            if (size <= cap && (size >= 64 || !((sums >> size) & 1))) return false;
            seeds &= ~region;
        }
        return true;
    }

    Cells Halo(Cells p) const {
        Cells h = 0;
        for (; p; p &= p - 1) h |= m_nb[std::countr_zero(p)];
        return h;
    }

    Result Propagate(State& s, Line& line) {
        while (true) {
            ++m_spent;
            if (s.free == 0) return Result::Solved;
            if (m_spent >= m_budget) return Result::Dead;
            int largest = 0, area = 0;
            for (size_t g = 0; g < m_groups.size(); ++g) {
                auto& open = s.places[g];
                if (s.left[g] == 0) {
                    open.clear();
                    continue;
                }
                std::erase_if(open, [&](Cells p) { return (p & ~s.free) != 0; });
                largest = std::max(largest, m_groups[g].size);
                area += m_groups[g].size * s.left[g];
            }
            const int freeCells = std::popcount(s.free);
            const uint64_t sums = Sums(s);
            if (freeCells >= 64 || !((sums >> freeCells) & 1)) return Result::Dead;
            if (!PocketsFit(s.free, s.free, sums, 64)) return Result::Dead;

            // A cell only one place covers.
            std::vector<int> count(64, 0);
            std::vector<std::pair<size_t, Cells>> only(64);
            for (size_t g = 0; g < m_groups.size(); ++g)
                for (Cells p : s.places[g])
                    for (Cells b = p; b; b &= b - 1) {
                        const int c = std::countr_zero(b);
                        if (count[c]++ == 0) only[c] = {g, p};
                    }
            bool placed = false;
            for (Cells b = s.free; b && !placed; b &= b - 1) {
                const int c = std::countr_zero(b);
                if (count[c] == 0) return Result::Dead;
                if (count[c] == 1) {
                    Place(s, only[c].first, only[c].second);
                    ++line.forced;
                    placed = true;
                }
            }
            if (placed) continue;
            // A piece that must be used (the others are too few cells without it) with one place.
            for (size_t g = 0; g < m_groups.size() && !placed; ++g) {
                if (s.left[g] == 0 || area - m_groups[g].size >= freeCells) continue;
                if (s.places[g].empty()) return Result::Dead;
                if (s.places[g].size() == 1) {
                    Place(s, g, s.places[g].front());
                    ++line.forced;
                    placed = true;
                }
            }
            if (placed) continue;
            // Places that leave a pocket (at most twice the largest piece) no remaining pieces fill.
            bool ruled = false;
            for (size_t g = 0; g < m_groups.size(); ++g) {
                if (s.left[g] == 0) continue;
                const uint64_t rest = Sums(s, static_cast<int>(g));
                const size_t before = s.places[g].size();
                std::erase_if(s.places[g], [&](Cells p) {
                    return !PocketsFit(s.free & ~p, Halo(p), rest, 2 * largest);
                });
                ruled = ruled || s.places[g].size() != before;
            }
            if (!ruled) return Result::Stuck;
            ++line.regions;
        }
    }

    // The most constrained choice: the free cell with fewest places over it, or a piece that
    // must be used with fewer places than that.
    std::vector<std::pair<size_t, Cells>> Choices(const State& s) const {
        std::vector<std::pair<size_t, Cells>> best;
        for (Cells b = s.free; b; b &= b - 1) {
            const Cells bit = b & -b;
            std::vector<std::pair<size_t, Cells>> here;
            for (size_t g = 0; g < m_groups.size(); ++g)
                for (Cells p : s.places[g])
                    if (p & bit) here.emplace_back(g, p);
            if (best.empty() || here.size() < best.size()) best = std::move(here);
        }
        int area = 0;
        for (size_t g = 0; g < m_groups.size(); ++g) area += m_groups[g].size * s.left[g];
        const int freeCells = std::popcount(s.free);
        for (size_t g = 0; g < m_groups.size(); ++g) {
            if (s.left[g] == 0 || area - m_groups[g].size >= freeCells) continue;
            if (s.places[g].size() < best.size()) {
                best.clear();
                for (Cells p : s.places[g]) best.emplace_back(g, p);
            }
        }
        return best;
    }

    std::vector<Group> m_groups;
    std::vector<Cells> m_nb;
    uint64_t m_budget;
    uint64_t m_spent = 0;
};

}  // namespace

double LevelGrader::Effort(int cells, int forced, int regions, double guesses, int depth) {
    // Each deduced placement is a step; a pocket argument is a harder one; a wrong guess costs a
    // player a placement and the taking back, and nesting guesses costs memory; a larger board
    // takes longer to scan.
    return forced + 3.0 * regions + 6.0 * guesses + 2.0 * depth + 0.1 * cells;
}

// A log keeps the scale readable: the first levels are about 2, the hardest about 7.5.
double LevelGrader::GradeOf(double effort) { return std::log2(1.0 + effort); }

LevelGrader::Grade LevelGrader::Rate(const LevelData& level, uint64_t budget) {
    Grade grade;
    std::map<std::pair<int32_t, int32_t>, int> index;
    for (const Cell& c : level.Grids)
        if (c.IsNormal() && index.size() < 64) index.emplace(std::pair(c.col, c.row), static_cast<int>(index.size()));
    grade.cells = static_cast<int>(index.size());

    std::vector<Cells> nb(64, 0);
    for (const auto& [pos, i] : index)
        for (const glm::ivec2 q : HexGrid::Neighbours({pos.first, pos.second}))
            if (const auto it = index.find({q.x, q.y}); it != index.end()) nb[i] |= Cells{1} << it->second;

    // Same-shape pieces are one group, as the solver has them.
    std::vector<Group> groups;
    std::vector<const PieceElement*> firsts;
    std::vector<int> counts;
    std::vector<glm::ivec2> placed;
    for (const PieceElement& piece : level.Pieces) {
        if (piece.Cells().empty()) continue;
        ++grade.pieces;
        grade.extras += piece.IsExtra();
        size_t g = 0;
        while (g < firsts.size() && !LevelSolver::SameShape(*firsts[g], piece)) ++g;
        if (g < firsts.size()) {
            ++counts[g];
            continue;
        }
        firsts.push_back(&piece);
        counts.push_back(1);
        Group group;
        group.size = static_cast<int>(piece.Cells().size());
        const auto offsets = piece.Offsets();
        for (const auto& [pos, i] : index) {
            HexGrid::Translate(offsets, piece.Cells()[0].col, {pos.first, pos.second}, placed);
            Cells mask = 0;
            bool fits = true;
            for (const auto& q : placed) {
                const auto it = index.find({q.x, q.y});
                fits = fits && it != index.end() && !(mask & (Cells{1} << it->second));
                if (fits) mask |= Cells{1} << it->second;
            }
            if (fits) group.places.push_back(mask);
        }
        groups.push_back(std::move(group));
    }

    State start;
    start.free = grade.cells >= 64 ? ~Cells{0} : (Cells{1} << grade.cells) - 1;
    start.left = counts;
    for (const Group& g : groups) start.places.push_back(g.places);
    Grader grader(std::move(groups), std::move(nb), budget);
    const Outcome o = grader.Explore(std::move(start));
    grade.solved = o.good;
    grade.complete = !grader.Spent();
    grade.forced = o.line.forced;
    grade.regions = o.line.regions;
    grade.guesses = o.cost;
    grade.depth = o.depth;
    grade.effort = Effort(grade.cells, grade.forced, grade.regions, grade.guesses, grade.depth);
    grade.grade = GradeOf(grade.effort);
    return grade;
}

}  // namespace Combyx

/*
 * Makes levels by growing a random board, cutting it into pieces, laying those out in the tray and
 * keeping boards that the solver and the grader accept. PlanFor turns a level number and seed into
 * demands, Generate tries boards against them and picks one, and GenerateGroup makes a whole group
 * and then reorders it by effort. Chance comes from LevelRandom streams seeded by level and seed,
 * so the order of draws is part of the result: adding, removing or moving one draw changes what
 * follows it. The position of a piece is that of its first cell in column, then row order, and the
 * tray layout and the written text both depend on that order.
 */
#include "game/board/level_generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "game/board/hex_grid.h"
#include "game/board/level_data.h"
#include "game/board/level_grader.h"
#include "game/board/level_random.h"
#include "game/board/level_solver.h"

namespace Combyx {
namespace {

using Pos = glm::ivec2;

constexpr int COLS = 9, ROWS = 7;            // editor grid
constexpr int TRAY_COLS = 17, TRAY_ROWS = 7;  // tray grid
// PlanFor compares this with the average piece size, so a drawn board can be larger. At 46 of the
// 63 grid cells, 17 stay free for stones and decoys.
constexpr int MAX_BOARD = 46;                 // board cells, leaving room for decoys in the grid

bool InGrid(Pos p) { return p.x >= 0 && p.x < COLS && p.y >= 0 && p.y < ROWS; }
// Column by column: cell (2, 3) is 2 * 7 + 3 = 17. There is no range check, so InGrid has to come
// first.
int Index(Pos p) { return p.x * ROWS + p.y; }

struct Shape {
    std::vector<Pos> cells;  // sorted column by column; cells[0] is the centre as the editor makes it
};

// This order decides which cell is cells[0], the one that offsets and pivots are measured from.
void SortEditorOrder(std::vector<Pos>& v) {
    std::sort(v.begin(), v.end(), [](Pos a, Pos b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
}

// The differences hold for the column that cells[0] stands in, since odd and even columns of a hex
// grid are staggered. That is why callers also hand that column to Translate.
std::vector<Pos> Offsets(const std::vector<Pos>& cells) {
    std::vector<Pos> o;
    for (Pos p : cells) o.push_back(p - cells[0]);
    return o;
}

// A compact blob of about n cells, optionally mirrored about column 4.
std::vector<Pos> GrowRegion(LevelRandom& rng, int n, bool symmetric) {
    std::vector<char> in(COLS * ROWS, 0);
    std::vector<Pos> region;
    // In symmetric mode one call can add two cells, so the region may end at n + 1; Generate
    // checks the size. A cell in column 4 is its own mirror and is already marked, so it is not
    // added twice.
    const auto add = [&](Pos p) {
        if (!InGrid(p) || in[Index(p)]) return;
        in[Index(p)] = 1;
        region.push_back(p);
        if (symmetric) {
            const Pos m{8 - p.x, p.y};
            if (!in[Index(m)]) {
                in[Index(m)] = 1;
                region.push_back(m);
            }
        }
    };
    // Starts near the middle of the grid. The braces also fix the order of the two draws, column
    // before row, which parentheses would leave open.
    add(symmetric ? Pos{4, rng.Int(2, 4)} : Pos{rng.Int(2, 6), rng.Int(2, 4)});
    while (static_cast<int>(region.size()) < n) {
        // Frontier cells weighted by how many region cells they touch: rounder boards.
        std::vector<std::pair<Pos, double>> frontier;
        double total = 0;
        for (int c = 0; c < COLS; ++c) {
            for (int r = 0; r < ROWS; ++r) {
                const Pos p{c, r};
                if (in[Index(p)]) continue;
                int touch = 0;
                for (Pos q : HexGrid::Neighbours(p)) touch += InGrid(q) && in[Index(q)];
                if (touch == 0) continue;
                // The steep power strongly favours cells that fill a notch: one touching cell
                // weighs 1, two about 22.6, three about 140.
                const double w = std::pow(static_cast<double>(touch), 4.5);
                frontier.emplace_back(p, w);
                total += w;
            }
        }
        if (frontier.empty()) break;
        // Weighted draw: weights are taken off until the rest reaches zero. With weights 1 and
        // 22.6 and a draw of 0.5, pick starts at 11.8, the first leaves 10.8 and the second is
        // chosen. The last cell is preset in case rounding leaves a tiny remainder.
        double pick = rng.Real() * total;
        Pos chosen = frontier.back().first;
        for (auto& [p, w] : frontier) {
            if ((pick -= w) <= 0) {
                chosen = p;
                break;
            }
        }
        add(chosen);
    }
    return region;
}

bool Connected(const std::vector<Pos>& cells) { return HexGrid::IsConnected(cells); }

// Cuts `cells` into connected pieces of the given sizes, peeling from the edges inwards.
std::optional<std::vector<std::vector<Pos>>> Partition(LevelRandom& rng, const std::vector<Pos>& cells,
                                                      std::vector<int> sizes) {
    // Each attempt starts again from all cells, and a failed one shuffles the sizes before the
    // next. The sizes must not be empty and must add up to the number of cells, or the last piece
    // can never match. They are a copy, so pieces may come back in another order than the caller's
    // sizes.
    for (int attempt = 0; attempt < 60; ++attempt) {
        // An ordered set, so cells are visited by column and row and a given draw picks the same
        // cell on every platform.
        std::set<std::pair<int, int>> left;
        for (Pos p : cells) left.emplace(p.x, p.y);
        const auto has = [&](Pos p) { return left.count({p.x, p.y}) != 0; };
        // Counts neighbours not yet given to a piece, so it falls as pieces are cut away.
        const auto degree = [&](Pos p) {
            int d = 0;
            for (Pos q : HexGrid::Neighbours(p)) d += has(q);
            return d;
        };
        std::vector<std::vector<Pos>> pieces;
        bool ok = true;
        const int minSize = *std::min_element(sizes.begin(), sizes.end());
        for (size_t k = 0; k < sizes.size() && ok; ++k) {
            std::vector<Pos> piece;
            // The last piece takes whatever is left, which is valid only if it has the right size
            // and hangs together.
            if (k + 1 == sizes.size()) {
                for (auto [c, r] : left) piece.emplace_back(c, r);
                if (static_cast<int>(piece.size()) != sizes[k] || !Connected(piece)) ok = false;
                pieces.push_back(piece);
                break;
            }
            // Start at a cell with few free neighbours so no corner is left stranded.
            std::vector<Pos> starts;
            // One more than the six neighbours a hex can have, so the first cell examined always
            // sets the minimum.
            int best = 7;
            for (auto [c, r] : left) {
                const int d = degree({c, r});
                if (d < best) {
                    best = d;
                    starts.clear();
                }
                if (d == best) starts.emplace_back(c, r);
            }
            // Drawn among all cells that share the lowest degree. The cell leaves the set at once,
            // so the degrees below no longer count it.
            piece.push_back(starts[rng.Int(0, static_cast<int>(starts.size()) - 1)]);
            left.erase({piece[0].x, piece[0].y});
            while (static_cast<int>(piece.size()) < sizes[k]) {
                std::vector<std::pair<Pos, double>> frontier;
                double total = 0;
                for (Pos p : piece)
                    for (Pos q : HexGrid::Neighbours(p))
                        if (has(q) && std::find_if(frontier.begin(), frontier.end(),
                                                   [&](auto& f) { return f.first == q; }) == frontier.end()) {
                            // Cells with few free neighbours weigh more, because they would be the
                            // next to be cut off: one free neighbour gives 0.5, four give 0.2,
                            // before the noise.
                            const double w = 1.0 / (1 + degree(q)) + 0.15 * rng.Real();
                            frontier.emplace_back(q, w);
                            total += w;
                        }
                // The piece is walled in before reaching its size; the size check after the loop
                // then fails this attempt.
                if (frontier.empty()) break;
                double pick = rng.Real() * total;
                Pos chosen = frontier.back().first;
                for (auto& [p, w] : frontier)
                    if ((pick -= w) <= 0) {
                        chosen = p;
                        break;
                    }
                piece.push_back(chosen);
                left.erase({chosen.x, chosen.y});
            }
            if (static_cast<int>(piece.size()) != sizes[k]) {
                ok = false;
                break;
            }
            // What is left must still split into whole pieces: no scrap smaller than a piece.
            std::vector<Pos> rest;
            for (auto [c, r] : left) rest.emplace_back(c, r);
            // Flood fill over the cells left, counting each connected group.
            std::vector<char> seen(rest.size(), 0);
            for (size_t i = 0; i < rest.size() && ok; ++i) {
                if (seen[i]) continue;
                int count = 0;
                std::vector<size_t> stack{i};
                seen[i] = 1;
                while (!stack.empty()) {
                    const size_t a = stack.back();
                    stack.pop_back();
                    ++count;
                    for (size_t b = 0; b < rest.size(); ++b)
                        if (!seen[b] && HexGrid::AreNeighbours(rest[a], rest[b])) {
                            seen[b] = 1;
                            stack.push_back(b);
                        }
                }
                // A necessary test, not a sufficient one: with pieces of three, groups of 5 and 4
                // pass although neither can be fully cut into threes. Such a case fails at a later
                // piece and leads to another attempt.
                if (count < minSize) ok = false;
            }
            pieces.push_back(piece);
        }
        if (ok && pieces.size() == sizes.size()) {
            for (auto& p : pieces) SortEditorOrder(p);
            return pieces;
        }
        rng.Shuffle(sizes);
    }
    return std::nullopt;
}

// A connected shape of n cells grown inside `board`, in editor order.
std::optional<std::vector<Pos>> GrowInside(LevelRandom& rng, const std::vector<Pos>& board, int n) {
    // Must come before the first draw, which would otherwise ask for an index out of an empty
    // range.
    if (board.empty()) return std::nullopt;
    std::set<std::pair<int, int>> allowed;
    for (Pos p : board) allowed.emplace(p.x, p.y);
    std::vector<Pos> shape{board[rng.Int(0, static_cast<int>(board.size()) - 1)]};
    while (static_cast<int>(shape.size()) < n) {
        // Rebuilt for each added cell and free of duplicates, so every bordering cell has the same
        // chance and shapes may be long as well as round.
        std::vector<Pos> frontier;
        for (Pos p : shape)
            for (Pos q : HexGrid::Neighbours(p))
                if (allowed.count({q.x, q.y}) && std::find(shape.begin(), shape.end(), q) == shape.end() &&
                    std::find(frontier.begin(), frontier.end(), q) == frontier.end())
                    frontier.push_back(q);
        // The shape has filled all it can reach and is still too small, as when n exceeds the
        // board.
        if (frontier.empty()) return std::nullopt;
        shape.push_back(frontier[rng.Int(0, static_cast<int>(frontier.size()) - 1)]);
    }
    SortEditorOrder(shape);
    return shape;
}

// Tray places: footprints inside the tray, apart by a free cell where they fit, filled from the
// top left, then the whole layout centred.
std::optional<std::vector<Pos>> LayOutTray(const std::vector<std::vector<Pos>>& shapes, const std::vector<int>& order) {
    // Shapes are placed in the sequence given by `order`, but the answer is indexed by shape:
    // pivots[k] is where the first cell of shapes[k] goes.
    std::vector<char> used(TRAY_COLS * TRAY_ROWS, 0);
    const auto idx = [](Pos p) { return p.x * TRAY_ROWS + p.y; };
    const auto inTray = [](Pos p) { return p.x >= 0 && p.x < TRAY_COLS && p.y >= 0 && p.y < TRAY_ROWS; };
    std::vector<Pos> pivots(shapes.size());
    for (int k : order) {
        const auto offsets = Offsets(shapes[k]);
        std::optional<Pos> best;
        std::tuple<int, int, int> bestKey{};
        // The first pass refuses places that touch a used cell. The second runs if that found
        // nothing, and allows touching but still no overlap.
        for (int pass = 0; pass < 2 && !best; ++pass) {
            for (int c = 0; c < TRAY_COLS; ++c) {
                for (int r = 0; r < TRAY_ROWS; ++r) {
                    const auto fp = HexGrid::Translate(offsets, shapes[k][0].x, {c, r});
                    bool fits = true;
                    int top = -1, left = TRAY_COLS;
                    for (Pos q : fp) {
                        if (!inTray(q) || used[idx(q)]) {
                            fits = false;
                            break;
                        }
                        if (pass == 0)
                            for (Pos n : HexGrid::Neighbours(q))
                                if (inTray(n) && used[idx(n)]) fits = false;
                        top = std::max(top, q.y);
                        left = std::min(left, q.x);
                    }
                    if (!fits) continue;
                    // Smaller is better: first the free rows above the footprint, then its
                    // leftmost column, then the higher pivot row. Larger rows lie higher, so
                    // reaching row 6 gives 0 and beats reaching row 5, which gives 1. On equal
                    // keys the place found first stays.
                    const std::tuple<int, int, int> key{TRAY_ROWS - 1 - top, left, -r};
                    if (!best || key < bestKey) {
                        best = Pos{c, r};
                        bestKey = key;
                    }
                }
            }
        }
        // One shape without a place fails the whole layout, and Generate drops the board.
        if (!best) return std::nullopt;
        pivots[k] = *best;
        for (Pos q : HexGrid::Translate(offsets, shapes[k][0].x, *best)) used[idx(q)] = 1;
    }
    // Centre: shift by an even number of columns so no footprint changes its form.
    int c0 = TRAY_COLS, c1 = -1, r0 = TRAY_ROWS, r1 = -1;
    for (int c = 0; c < TRAY_COLS; ++c)
        for (int r = 0; r < TRAY_ROWS; ++r)
            if (used[idx({c, r})]) {
                c0 = std::min(c0, c);
                c1 = std::max(c1, c);
                r0 = std::min(r0, r);
                r1 = std::max(r1, r);
            }
    // With columns 0 to 9 in use, (16 - 9 - 0) / 2 is 3, which the next line lowers to 2, so the
    // layout ends up in columns 2 to 11.
    int dx = (TRAY_COLS - 1 - c1 - c0) / 2;
    dx -= dx & 1;
    // Usually negative, since filling starts at the top: rows 3 to 6 give -1 and move to 2 to 5.
    // Rows need no even step, because a vertical shift keeps the form.
    const int dy = (TRAY_ROWS - 1 - r1 - r0) / 2;
    for (Pos& p : pivots) p += Pos{dx, dy};
    return pivots;
}

}  // namespace

// Levels outside the lobby range get a fixed grade, which also keeps them away from the group
// table.
double LevelGenerator::TargetGrade(int level) {
    if (level < 1 || level > LOBBY_LEVELS) return level == TUTORIAL_FIRST ? 2.0 : 2.2;
    const int group = (level - 1) / GROUP_LEVELS;
    // Divided by one less than the group's size, so t runs from exactly 0 at the first level to
    // exactly 1 at the last.
    const double t = ((level - 1) % GROUP_LEVELS) / static_cast<double>(GROUP_LEVELS - 1);
    const double from = GROUP_GRADES[group][0], to = GROUP_GRADES[group][1];
    // Climbs at 0.3 of the normal rate: halfway through a group that ran from 3 to 5, a breather
    // would ask for 3.3 where a normal level asks for 4.
    if (IsBreather(level)) return from + 0.3 * t * (to - from);
    return from + t * (to - from);
}

// The fifth level of each row but a group's first. GenerateGroup relies on that exception when it
// fills the first row.
bool LevelGenerator::IsBreather(int level) {
    const int inGroup = (level - 1) % GROUP_LEVELS;
    return level >= 1 && level <= LOBBY_LEVELS && inGroup >= ROW_LEVELS && inGroup % ROW_LEVELS == 4;
}

LevelGenerator::Plan LevelGenerator::PlanFor(int level, uint64_t seed) {
    // Unsigned arithmetic, so overflow simply wraps. Generate mixes seed and level differently,
    // which gives the plan and the boards separate streams.
    LevelRandom rng(seed * 0x100000001B3ull + static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ull + 17);
    Plan plan;
    plan.targetGrade = TargetGrade(level);
    // These levels return early and keep the plan's defaults for the rest. A nodeQuantile of zero
    // or more makes Generate choose by solver nodes instead of grade.
    if (level == TUTORIAL_FIRST || level == TUTORIAL_FIRST + 1) {
        plan.pieces = level == TUTORIAL_FIRST ? 2 : 3;
        plan.minSize = 2;
        plan.maxSize = 3;
        plan.forcedOnly = true;
        plan.nodeQuantile = level == TUTORIAL_FIRST ? 0 : 0.2;
        return plan;
    }
    // From here on the level has to lie within 1 to LOBBY_LEVELS, because the group indexes
    // GROUP_GRADES below.
    const int group = (level - 1) / GROUP_LEVELS;
    const int inGroup = (level - 1) % GROUP_LEVELS;
    const double t = inGroup / static_cast<double>(GROUP_LEVELS - 1);
    // Rises by one per group, plus the place within it: halfway through the second group it is
    // 1.5. From the fourth group on it stays at 3.
    double d = std::min(3.0, group + t);
    const bool breather = IsBreather(level);
    // A breather is a smaller board; later groups only step back a little.
    if (breather) d = std::max(0.0, d - (group == 0 ? 0.9 : 0.5));
    plan.difficulty = d;
    // Pieces: 3 → 6 through the first group, → 10 by the end; sizes 2–3 → 4–6.
    const double count = d <= 1 ? 3 + 3 * d : 6 + 2 * (d - 1);
    // The noise stays below half a piece, so it matters only between whole counts: at d = 0.5 the
    // count of 4.5 becomes 4 or 5, while at d = 3 it is 10 either way.
    plan.pieces = std::clamp(static_cast<int>(std::lround(count + rng.Real() * 0.8 - 0.4)), 3, 10);
    // Each comparison adds 0 or 1. At d = 1.5 sizes run from 3 to 5, at d = 2.5 from 4 to 6.
    plan.minSize = 2 + (d >= 1.0) + (d >= 2.2);
    plan.maxSize = std::min(6, 3 + static_cast<int>(std::floor(d * 1.2 + 0.4)));
    plan.minSize = std::min(plan.minSize, plan.maxSize);
    while (plan.pieces * (plan.minSize + plan.maxSize) / 2 > MAX_BOARD && plan.pieces > 3) --plan.pieces;
    // Level 10 sets the smallest size for the rest of the game.
    if (level == 10) {
        // Set after the board-size trimming above, so these values replace the computed ones. A
        // nonzero exactCells makes Generate ask for that very total instead of a minimum.
        plan.pieces = MIN_PIECES_AFTER_10;
        plan.exactCells = MIN_CELLS_AFTER_10;
    } else if (level > 10) {
        plan.pieces = std::max(plan.pieces, MIN_PIECES_AFTER_10);
        plan.minCells = MIN_CELLS_AFTER_10;
    }
    // Past level 15 three in ten levels have no stones; the others have up to 1 + floor(1.2 * d),
    // so 1 to 3 at d = 2.
    if (level == 15) plan.stones = 1;
    else if (level > 15) plan.stones = rng.Chance(0.3) ? 0 : rng.Int(1, 1 + static_cast<int>(d * 1.2));
    // Past level 40 the number of decoys grows with d: none or one below 1.3, one below 2.2, then
    // one or two.
    if (level == 40) plan.extras = 1;
    else if (level > 40) plan.extras = d < 1.3 ? rng.Chance(0.5) : d < 2.2 ? 1 : 1 + rng.Chance(0.5);
    // Real pieces and decoys together need distinct ids below MAX_PIECES, so decoys give way.
    plan.extras = std::min(plan.extras, MAX_PIECES - plan.pieces);
    // The harder the level, the fewer solutions are tolerated; from d = 2 on there must be exactly
    // one.
    plan.maxSolutions = d < 0.5 ? 12 : d < 1.0 ? 6 : d < 1.5 ? 3 : d < 2.0 ? 2 : 1;
    // Later groups start near where the last ended: nothing far below its first grade.
    plan.minGrade = GROUP_GRADES[group][2];
    // Past the first row every level asks for more than forced moves.
    plan.forcedOnly = level <= ROW_LEVELS;
    // A wish rather than a promise: Generate tries a mirrored board on even attempts alone.
    plan.symmetric = rng.Chance(0.45);
    return plan;
}

std::optional<LevelGenerator::Level> LevelGenerator::Generate(int level, uint64_t seed) {
    const Plan plan = PlanFor(level, seed);
    LevelRandom rng(seed ^ (static_cast<uint64_t>(level) * 0xD1B54A32D192ED03ull));

    // Boards that meet the whole plan go here. If there are none, `easy` comes before `fallback`,
    // since it at least keeps to the allowed number of solutions.
    std::vector<Level> candidates;
    std::optional<Level> fallback;  // fewest solutions seen, if nothing meets the plan
    std::optional<Level> easy;      // the hardest below the plan's lowest grade
    // Grades are on a log scale and efforts are not: a lowest grade of 3 means an effort of 2^3 -
    // 1 = 7.
    const double minEffort = std::exp2(plan.minGrade) - 1;
    const int wanted = 16;
    int graded = 0;
    // Ends at 16 candidates, 48 graded boards or 400 attempts, whichever comes first.
    for (int attempt = 0; attempt < 400 && static_cast<int>(candidates.size()) < wanted && graded < 3 * wanted;
         ++attempt) {
        std::vector<int> sizes;
        int cells = 0;
        // Redraws all sizes up to 20 times until their total suits the plan; if none does, the
        // attempt is given up below.
        for (int draw = 0; draw < 20; ++draw) {
            sizes.clear();
            for (int i = 0; i < plan.pieces; ++i) sizes.push_back(rng.Int(plan.minSize, plan.maxSize));
            cells = 0;
            for (int s : sizes) cells += s;
            if (plan.exactCells ? cells == plan.exactCells : cells >= plan.minCells) break;
        }
        if (plan.exactCells ? cells != plan.exactCells : cells < plan.minCells) continue;
        const int stones = plan.stones;
        // The region includes the cells that will become stones. A mirrored one can overshoot by a
        // cell when its last pair crosses the target, and is then grown again without symmetry.
        auto region = GrowRegion(rng, cells + stones, plan.symmetric && attempt % 2 == 0);
        if (static_cast<int>(region.size()) != cells + stones) {
            region = GrowRegion(rng, cells + stones, false);
            if (static_cast<int>(region.size()) != cells + stones) continue;
        }
        // Stones on inner cells, keeping the board in one piece.
        std::vector<Pos> stoneCells;
        std::vector<Pos> board = region;
        // Neighbours are counted on the board as it stands, so cells already turned into stones no
        // longer count towards the four.
        for (int s = 0; s < stones; ++s) {
            std::vector<Pos> inner;
            for (Pos p : board) {
                int touch = 0;
                for (Pos q : HexGrid::Neighbours(p))
                    touch += std::find(board.begin(), board.end(), q) != board.end();
                if (touch >= 4) inner.push_back(p);
            }
            rng.Shuffle(inner);
            bool placed = false;
            for (Pos p : inner) {
                std::vector<Pos> rest;
                for (Pos q : board)
                    if (q != p) rest.push_back(q);
                // A stone here would split the board, and Partition needs the remaining cells in
                // one piece, so the next inner cell is tried.
                if (!Connected(rest)) continue;
                board = rest;
                stoneCells.push_back(p);
                placed = true;
                break;
            }
            if (!placed) break;
        }
        if (static_cast<int>(stoneCells.size()) != stones) continue;

        // The board now holds exactly as many cells as the sizes add up to, which Partition
        // depends on.
        auto parts = Partition(rng, board, sizes);
        if (!parts) continue;

        // Decoys: shapes that fit on the empty board, defined on grid cells the board leaves free.
        std::vector<char> taken(COLS * ROWS, 0);
        // Marks the region and not just the board, so decoys are not stored on stone cells either.
        for (Pos p : region) taken[Index(p)] = 1;
        std::vector<std::vector<Pos>> extras;
        bool extrasOk = true;
        // The flag is lowered for each decoy and raised once it is placed. One decoy that fails 30
        // tries ends the whole attempt.
        for (int e = 0; e < plan.extras && extrasOk; ++e) {
            extrasOk = false;
            for (int tries = 0; tries < 30 && !extrasOk; ++tries) {
                auto shape = GrowInside(rng, board, rng.Int(plan.minSize, plan.maxSize));
                if (!shape) continue;
                PieceElement a(0, true), b(1, false);
                for (Pos p : *shape) a.Cells().emplace_back(0, TileType::Extra, p.x, p.y);
                bool twin = false;
                for (auto& part : *parts) {
                    b.Cells().clear();
                    for (Pos p : part) b.Cells().emplace_back(1, TileType::Normal, p.x, p.y);
                    twin = twin || LevelSolver::SameShape(a, b);
                }
                if (twin && !rng.Chance(0.15)) continue;  // now and then a decoy twin of a real piece
                // All positions of the shape's first cell at which its whole footprint is in the
                // grid and free.
                std::vector<Pos> targets;
                for (int c = 0; c < COLS; ++c)
                    for (int r = 0; r < ROWS; ++r) {
                        bool fits = true;
                        for (Pos q : HexGrid::Translate(Offsets(*shape), (*shape)[0].x, {c, r}))
                            fits = fits && InGrid(q) && !taken[Index(q)];
                        if (fits) targets.emplace_back(c, r);
                    }
                if (targets.empty()) continue;
                const Pos t = targets[rng.Int(0, static_cast<int>(targets.size()) - 1)];
                auto placed = HexGrid::Translate(Offsets(*shape), (*shape)[0].x, t);
                SortEditorOrder(placed);
                // Reserved at once, so that the next decoy cannot overlap this one.
                for (Pos q : placed) taken[Index(q)] = 1;
                extras.push_back(placed);
                extrasOk = true;
            }
        }
        if (!extrasOk) continue;

        // Ids (colours) and stone looks, then the tray.
        std::vector<std::vector<Pos>> shapes = *parts;
        // Decoys follow the real pieces, so an index below parts->size() marks a real piece when
        // the entries are built.
        shapes.insert(shapes.end(), extras.begin(), extras.end());
        std::vector<int> ids(MAX_PIECES);
        for (int i = 0; i < MAX_PIECES; ++i) ids[i] = i;
        // A shuffled list without repeats, so no two shapes share an id; shapes[k] gets ids[k] and
        // the rest go unused.
        rng.Shuffle(ids);
        std::vector<int> order(shapes.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        // Keeps the tray from showing the sequence in which the pieces were cut.
        rng.Shuffle(order);
        const auto pivots = LayOutTray(shapes, order);
        if (!pivots) continue;

        struct Entry {
            Pos p;
            int id;
            TileType type;
        };
        std::vector<Entry> entries;
        for (size_t k = 0; k < shapes.size(); ++k)
            for (Pos p : shapes[k])
                entries.push_back({p, ids[k], k < parts->size() ? TileType::Normal : TileType::Extra});
        for (Pos p : stoneCells) entries.push_back({p, rng.Int(0, STONE_TEMPLATES - 1), TileType::Stone});
        // No two entries share a cell, so there are no ties and the result is fixed. The order
        // within a piece matches SortEditorOrder, so its first cell is still the one its pivot was
        // computed for.
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.p.x != b.p.x ? a.p.x < b.p.x : a.p.y < b.p.y; });

        LevelData data;
        data.cellData.emplace();
        data.pivotData.emplace();
        for (const Entry& e : entries) data.cellData->push_back(Cell(e.id, e.type, e.p.x, e.p.y).Format());
        // Needed before the pivots, whose order follows data.Pieces. The pivot entries added below
        // therefore reach the level through its text, not through the pieces built here.
        data.Initialize();
        // One tray entry per piece, in the level's piece order.
        for (const PieceElement& piece : data.Pieces) {
            // Finds the shape behind the id. The search always ends, because the ids in the
            // entries were taken from this list.
            size_t k = 0;
            while (ids[k] != piece.Id()) ++k;
            data.pivotData->push_back(std::to_string(piece.Id()) + "," + std::to_string((*pivots)[k].x) + "," +
                                      std::to_string((*pivots)[k].y));
        }

        LevelSolver solver(data);
        // One solution beyond the allowed number is enough to show that there are too many; boards
        // within the limit get a full search below.
        const auto result = solver.Solve(static_cast<uint64_t>(plan.maxSolutions) + 1);
        Level out;
        out.text = data.ToJson();
        out.plan = plan;
        out.cells = static_cast<int>(board.size());
        out.pieces = static_cast<int>(shapes.size());
        out.stones = stones;
        out.extras = static_cast<int>(extras.size());
        out.solutions = result.solutions;
        if (result.solutions == 0) continue;
        if (result.solutions > static_cast<uint64_t>(plan.maxSolutions)) {
            if (!fallback || result.solutions < fallback->solutions) {
                // A fallback needs the full node count too, but it is never graded, so its grade
                // keeps the default.
                out.nodes = solver.Solve().nodes;
                fallback = out;
            }
            continue;
        }
        // Searched again without the cap, so that solutions and nodes describe the complete
        // search.
        const auto all = solver.Solve();
        out.solutions = all.solutions;
        out.nodes = all.nodes;
        out.grade = LevelGrader::Rate(data);
        ++graded;
        // Boards the grader cannot solve are dropped, and so are those that forced moves alone
        // solve, unless the plan allows that.
        if (!out.grade.solved || (!plan.forcedOnly && out.grade.ForcedOnly())) continue;
        // Below the lowest grade the hardest board is remembered. Moving from `out` is fine, as
        // the attempt ends right there.
        if (out.grade.effort < minEffort) {
            if (!easy || out.grade.effort > easy->grade.effort) easy = std::move(out);
            continue;
        }
        candidates.push_back(std::move(out));
    }
    if (candidates.empty()) return easy ? easy : fallback;
    if (plan.nodeQuantile >= 0) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Level& a, const Level& b) { return a.nodes < b.nodes; });
        // Position in the list sorted by nodes: 0 takes the board with the fewest, and 0.2 of 16
        // candidates gives 0.2 * 15 = 3, the fourth.
        const size_t pick = static_cast<size_t>(std::lround(plan.nodeQuantile * (candidates.size() - 1)));
        return candidates[std::min(pick, candidates.size() - 1)];
    }
    // The candidate nearest the grade the curve wants here. Efforts are sums and quotients only,
    // so every machine compares them alike.
    const double target = std::exp2(plan.targetGrade) - 1;
    // Distance in effort, not in grade: for a target of 7, an effort of 5 is 2 away and beats 10,
    // which is 3 away. Equal distances go to the earlier candidate.
    const auto off = [&](const Level& l) { return std::abs(l.grade.effort - target); };
    return *std::min_element(candidates.begin(), candidates.end(),
                             [&](const Level& a, const Level& b) { return off(a) < off(b); });
}

// Level n ends up at index n - 1. A single group that fails leaves no lobby at all, and the
// tutorial levels are not part of it.
std::optional<std::vector<LevelGenerator::Level>> LevelGenerator::GenerateLobby(uint64_t seed) {
    std::vector<Level> levels;
    for (int group = 0; group < LOBBY_LEVELS / GROUP_LEVELS; ++group) {
        auto made = GenerateGroup(group, seed);
        if (!made) return std::nullopt;
        levels.insert(levels.end(), made->begin(), made->end());
    }
    return levels;
}

// A group is one pool sorted by grade (the first group from level 11): a later group's nine
// easiest become its first row, the next nine easiest the breathers, the rest fill the rows in
// rising order.
std::optional<std::vector<LevelGenerator::Level>> LevelGenerator::GenerateGroup(int group, uint64_t seed) {
    if (group < 0 || group >= LOBBY_LEVELS / GROUP_LEVELS) return std::nullopt;
    const int base = group * GROUP_LEVELS;
    std::vector<Level> levels;
    // Each level is first made for its own number; the sorting below may then give it another
    // place. It keeps the text and plan it was made with.
    for (int level = base + 1; level <= base + GROUP_LEVELS; ++level) {
        auto made = Generate(level, seed);
        if (!made) return std::nullopt;
        levels.push_back(std::move(*made));
    }
    const auto byGrade = [](const Level& a, const Level& b) { return a.grade.effort < b.grade.effort; };
    // Levels 1 … 10 keep their places (the first row, then the level that sets the smallest size).
    const int first = group == 0 ? ROW_LEVELS + 2 : base + 1;
    const int last = base + GROUP_LEVELS;
    // The levels free to move. In the first group the pool starts at index 10, level 11; in later
    // groups it holds the whole group.
    std::vector<Level> pool(levels.begin() + (first - base - 1), levels.end());
    std::stable_sort(pool.begin(), pool.end(), byGrade);
    // The first row is sorted within itself, so its levels change places with one another but not
    // with level 10 or the pool.
    if (group == 0) std::stable_sort(levels.begin(), levels.begin() + ROW_LEVELS, byGrade);
    std::vector<int> breathers, rest;
    for (int level = first; level <= last; ++level) (IsBreather(level) ? breathers : rest).push_back(level);
    std::vector<int> order;
    // The first row has no breathers, so the first ROW_LEVELS entries of `rest` are exactly that
    // row. The first group has had its row sorted already.
    if (group > 0) {
        order.assign(rest.begin(), rest.begin() + ROW_LEVELS);
        rest.erase(rest.begin(), rest.begin() + ROW_LEVELS);
    }
    // `order` lists places from the easiest to the hardest to fill, not from first to last.
    order.insert(order.end(), breathers.begin(), breathers.end());
    order.insert(order.end(), rest.begin(), rest.end());
    size_t next = 0;
    // The pool and `order` cover the same levels and so have equal length: each pooled level is
    // used once, the easiest going to the first place listed.
    for (int level : order) levels[static_cast<size_t>(level - base - 1)] = pool[next++];
    return levels;
}

}  // namespace Combyx

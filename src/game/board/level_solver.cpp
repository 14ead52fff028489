#include "game/board/level_solver.h"

#include <algorithm>

#include "game/board/hex_grid.h"
#include "solver/exact_cover.h"

namespace Combyx {
namespace {

solver::ExactCover::Limits ToSolver(const LevelSolver::Limits& limits) {
    solver::ExactCover::Limits l;
    l.solutions = limits.solutions;
    l.nodes = limits.nodes;
    l.stop = limits.stop;
    return l;
}

bool Less(glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

std::vector<glm::ivec2> Sorted(std::vector<glm::ivec2> v) {
    std::sort(v.begin(), v.end(), Less);
    return v;
}

}  // namespace

// A translation keeps the column order and moves a whole column by one row shift, so it takes
// the smallest cell (by column, then row) of a shape to the smallest cell of its image.
bool LevelSolver::SameShape(const PieceElement& a, const PieceElement& b) {
    if (a.Cells().size() != b.Cells().size() || a.Cells().empty()) return false;
    const auto pa = Sorted(a.Positions());
    const auto pb = Sorted(b.Positions());
    std::vector<glm::ivec2> offsets;
    for (const auto& p : pa) offsets.push_back(HexGrid::Sub(p, pa.front()));
    return Sorted(HexGrid::Translate(offsets, pa.front().x, pb.front())) == pb;
}

LevelSolver::LevelSolver(const LevelData& level, Branching branching) {
    for (const Cell& c : level.Grids)
        if (c.IsNormal()) m_cells.emplace(std::pair(c.col, c.row), static_cast<int>(m_cells.size()));

    // Group interchangeable pieces.
    for (const PieceElement& piece : level.Pieces) {
        if (piece.Cells().empty()) continue;
        m_pieceOrder.push_back(piece.Id());
        bool joined = false;
        for (Group& g : m_groups) {
            if (SameShape(*level.Pieces.Find(g.pieces.front()), piece)) {
                g.pieces.push_back(piece.Id());
                joined = true;
                break;
            }
        }
        if (!joined) m_groups.push_back(Group{{piece.Id()}, {}});
    }

    // A single piece without which the others are too few cells to cover the board must be used:
    // it becomes a primary item, so the search never tries leaving it out.
    const int cellItems = static_cast<int>(m_cells.size());
    const auto size = [&](const Group& g) { return level.Pieces.Find(g.pieces.front())->Cells().size(); };
    size_t total = 0;
    for (const Group& g : m_groups) total += size(g) * g.pieces.size();
    const auto needed = [&](const Group& g) {
        return g.pieces.size() == 1 && total - size(g) < static_cast<size_t>(cellItems);
    };
    std::stable_partition(m_groups.begin(), m_groups.end(), needed);
    int neededItems = 0;
    std::vector<int> capacities;
    for (const Group& g : m_groups) {
        if (needed(g))
            ++neededItems;
        else
            capacities.push_back(static_cast<int>(g.pieces.size()));
    }
    m_problem = std::make_unique<solver::ExactCover>(cellItems + neededItems, capacities);

    std::vector<glm::ivec2> placed;
    std::vector<int> items;
    for (size_t gi = 0; gi < m_groups.size(); ++gi) {
        const PieceElement& piece = *level.Pieces.Find(m_groups[gi].pieces.front());
        const auto offsets = piece.Offsets();
        const int32_t centreCol = piece.Cells()[0].col;
        for (const auto& [pos, item] : m_cells) {
            HexGrid::Translate(offsets, centreCol, {pos.first, pos.second}, placed);
            items.clear();
            for (const auto& p : placed) {
                const auto it = m_cells.find({p.x, p.y});
                if (it == m_cells.end()) break;
                items.push_back(it->second);
            }
            if (items.size() != placed.size()) continue;
            items.push_back(cellItems + static_cast<int>(gi));
            if (m_problem->AddOption(items) < 0) continue;  // a shape listing one cell twice
            m_groups[gi].options.push_back(static_cast<int>(m_options.size()));
            m_options.emplace_back(static_cast<int>(gi), placed);
        }
    }
    if (branching == Branching::FewestPlacesFirst) {
        // Only a piece that must be used: leaving an optional one out is a second search of the rest.
        int best = -1;
        for (int gi = 0; gi < neededItems; ++gi) {
            const Group& g = m_groups[gi];
            if (g.options.empty()) continue;
            if (best < 0 || g.options.size() < m_groups[best].options.size()) best = gi;
        }
        // Worth it only when the piece has at most half as many places as the lowest cell has
        // options, which the plain fill would branch on.
        int lowestCellOptions = 0;
        for (int o = 0; o < m_problem->Options(); ++o)
            for (int i : m_problem->OptionItems(o)) lowestCellOptions += i == 0;
        if (best >= 0 && static_cast<int>(m_groups[best].options.size()) * 2 <= lowestCellOptions &&
            m_problem->SetFirstItems({cellItems + best}))
            m_firstPiece = m_groups[best].pieces.front();
    }
}

LevelSolver::~LevelSolver() = default;

LevelSolver::Result LevelSolver::Solve(uint64_t limit) {
    Limits limits;
    limits.solutions = limit;
    return Solve(limits);
}

LevelSolver::Result LevelSolver::Solve(const Limits& limits) {
    m_total = {};
    if (m_cells.empty()) {
        m_total.solutions = 1;  // nothing to cover: complete at once
        return m_total;
    }
    const auto r = m_problem->Solve(ToSolver(limits));
    return Add(r.solutions, r.nodes, r.complete, static_cast<int>(r.stopped), r.first);
}

LevelSolver::Result LevelSolver::Continue(const Limits& limits) {
    if (m_cells.empty() || !m_problem->CanContinue()) return m_total;
    const auto r = m_problem->Continue(ToSolver(limits));
    return Add(r.solutions, r.nodes, r.complete, static_cast<int>(r.stopped), r.first);
}

LevelSolver::Result LevelSolver::Add(uint64_t solutions, uint64_t nodes, bool complete, int stop,
                                     const std::vector<int>& first) {
    using S = solver::ExactCover::Stop;
    const S stopped = static_cast<S>(stop);
    m_total.nodes += nodes;
    m_total.complete = complete;
    m_total.stopped = stopped == S::Nodes ? Stop::Nodes
                      : stopped == S::Flag ? Stop::Flag
                      : stopped == S::None ? Stop::None
                                           : Stop::Solutions;
    if (solutions > 0 && m_total.solutions == 0) {
        // Hand the placements of each group to its pieces in level order.
        std::vector<size_t> used(m_groups.size(), 0);
        std::map<int32_t, std::vector<glm::ivec2>> byPiece;
        for (int option : first) {
            const auto& [group, cells] = m_options[option];
            byPiece[m_groups[group].pieces[used[group]++]] = cells;
        }
        for (int32_t id : m_pieceOrder) {
            const auto it = byPiece.find(id);
            if (it != byPiece.end()) m_total.solution.push_back(Placement{id, it->second});
        }
    }
    m_total.solutions += solutions;
    return m_total;
}

int LevelSolver::PlacementsOf(int32_t pieceId) const {
    for (const Group& g : m_groups)
        if (std::find(g.pieces.begin(), g.pieces.end(), pieceId) != g.pieces.end())
            return static_cast<int>(g.options.size());
    return 0;
}

bool LevelSolver::CanPlace(int32_t pieceId, const std::vector<glm::ivec2>& cells) const {
    const auto want = Sorted(cells);
    for (const Group& g : m_groups) {
        if (std::find(g.pieces.begin(), g.pieces.end(), pieceId) == g.pieces.end()) continue;
        for (int o : g.options)
            if (Sorted(m_options[o].second) == want) return true;
    }
    return false;
}

}  // namespace Combyx

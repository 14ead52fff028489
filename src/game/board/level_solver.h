#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/board/level_data.h"

namespace solver {
class ExactCover;
}

namespace Combyx {

// Solves a level as the player plays it: every Normal cell covered exactly once, stones are
// holes, pieces only translated (with the column-parity rule) and each used at most once, extra
// pieces optional. Pieces of the same shape are interchangeable, so solutions that only swap
// them count once.
class LevelSolver {
public:
    struct Placement {
        int32_t pieceId = 0;
        std::vector<glm::ivec2> cells;  // in the piece's cell order; the first is its centre
    };
    enum class Stop { None, Solutions, Nodes, Flag };
    struct Result {
        uint64_t solutions = 0;
        uint64_t nodes = 0;
        bool complete = true;           // false when a limit or the stop flag ended the count
        Stop stopped = Stop::None;
        std::vector<Placement> solution;  // the first solution found, in level piece order
    };
    struct Limits {
        uint64_t solutions = std::numeric_limits<uint64_t>::max();
        uint64_t nodes = std::numeric_limits<uint64_t>::max();  // placements tried at most
        const std::atomic<bool>* stop = nullptr;  // read now and then; another thread may set it
    };
    // Where the search starts: the lowest board cell, or, where a level has one, its natural
    // first choice: the piece that must be used (the others are too few cells without it) with
    // the fewest places, when that is at most half the lowest cell's options. The count is the same.
    enum class Branching { LowestCell, FewestPlacesFirst };

    // `level` must be initialized.
    explicit LevelSolver(const LevelData& level, Branching branching = Branching::FewestPlacesFirst);
    ~LevelSolver();
    LevelSolver(const LevelSolver&) = delete;
    LevelSolver& operator=(const LevelSolver&) = delete;

    Result Solve(uint64_t limit = std::numeric_limits<uint64_t>::max());
    Result Solve(const Limits& limits);
    // Takes up the last search where the node budget or the stop flag ended it, under new limits
    // (the solution limit counts this slice only). The answer adds up every slice since Solve.
    Result Continue(const Limits& limits);
    // The piece the search branches on first, or -1.
    int32_t FirstPiece() const { return m_firstPiece; }

    int BoardCells() const { return static_cast<int>(m_cells.size()); }
    // Places on the empty board where the piece fits.
    int PlacementsOf(int32_t pieceId) const;
    // Whether the piece fits on the empty board on exactly these cells.
    bool CanPlace(int32_t pieceId, const std::vector<glm::ivec2>& cells) const;

    // Whether two pieces are one shape, wherever they are defined.
    static bool SameShape(const PieceElement& a, const PieceElement& b);

private:
    struct Group {
        std::vector<int32_t> pieces;  // ids, level order
        std::vector<int> options;     // indexes into m_options
    };

    std::map<std::pair<int32_t, int32_t>, int> m_cells;  // board cell → item
    std::vector<Group> m_groups;
    std::vector<std::pair<int, std::vector<glm::ivec2>>> m_options;  // group, cells
    std::vector<int32_t> m_pieceOrder;
    int32_t m_firstPiece = -1;
    Result m_total;  // the slices of the last search so far
    // Adds one slice of the search (the solver's stop reason as a number) to m_total.
    Result Add(uint64_t solutions, uint64_t nodes, bool complete, int stop, const std::vector<int>& first);
    std::unique_ptr<solver::ExactCover> m_problem;
};

}  // namespace Combyx

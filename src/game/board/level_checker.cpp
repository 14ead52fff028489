/*
 * Collects every fault it can find in a level's text as readable lines; an empty result means the
 * level passed. Parsing comes first, with log warnings captured as faults, and only a failed parse
 * ends the check early. The later stages look at the cell list, the tray layout, each piece's own
 * placement and finally the solver, and they keep going after a fault so that one run reports as
 * much as possible.
 */
#include "game/board/level_checker.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "game/board/hex_grid.h"
#include "game/board/level_data.h"
#include "game/board/level_solver.h"
#include "game/board/level_text.h"
#include "runtime/core/debug_log.h"

namespace Combyx {
namespace {

// Turns the parser's warnings and errors into faults for as long as it lives.
class FaultSink {
public:
    explicit FaultSink(std::vector<std::string>& faults) {
        // The sink writes straight into the caller's vector, so that vector must outlive this
        // object. The previous sink is kept and put back by the destructor, on early returns too.
        m_previous = rt::DebugLog::SetSink([&faults](rt::LogChannel channel, std::string_view line) {
            if (channel == rt::LogChannel::Info) return;
            // Drop the clock prefix "[KAVOTT] [m:s:ms - LEVEL] " so faults read the same each run.
            const size_t end = line.find("] ", line.find("] ") + 1);
            // The second "] " ends the prefix. A line with none keeps its full text: npos + 1
            // wraps to 0, the second search fails as well, and npos selects the whole line.
            faults.emplace_back(end == std::string_view::npos ? line : line.substr(end + 2));
        });
    }
    ~FaultSink() { rt::DebugLog::SetSink(std::move(m_previous)); }
    FaultSink(const FaultSink&) = delete;
    FaultSink& operator=(const FaultSink&) = delete;

private:
    rt::DebugLog::Sink m_previous;
};

std::string Str(glm::ivec2 p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

}  // namespace

std::vector<std::string> LevelChecker::Check(std::string_view text, std::string_view name, const Rules& rules) {
    std::vector<std::string> faults;
    LevelData level;
    {
        // The inner scope covers Parse and Initialize, so warnings from both become faults, and
        // normal logging is back before the other checks start.
        FaultSink sink(faults);
        auto parsed = LevelData::Parse(text, name);
        if (!parsed) {
            // A parse can fail without logging anything; this keeps such a failure from looking
            // like a pass.
            if (faults.empty()) faults.emplace_back("no level data");
            return faults;
        }
        level = std::move(*parsed);
        level.Initialize(LevelData::Limits{rules.maxPieces, rules.stoneTemplates});
    }
    const auto fault = [&](std::string s) { faults.push_back(std::move(s)); };

    if (!level.cellData || !level.pivotData) fault("\"cellData\" or \"pivotData\" missing");
    if (static_cast<int32_t>(level.Pieces.size()) > rules.maxPieces)
        fault(std::to_string(level.Pieces.size()) + " pieces, more than " + std::to_string(rules.maxPieces));

    // Editor order: column by column, rows ascending, every cell inside the editor's grid.
    for (size_t i = 0; i < level.Grids.size(); ++i) {
        const Cell& c = level.Grids[i];
        if (c.col < 0 || c.col >= rules.gridColumns || c.row < 0 || c.row >= rules.gridRows)
            fault("cell " + c.Format() + " lies outside the editor's grid");
        if (c.Type != TileType::Normal && c.Type != TileType::Stone && c.Type != TileType::Extra)
            fault("cell " + c.Format() + " has no known kind");
        if (i > 0) {
            const Cell& p = level.Grids[i - 1];
            // Pairs compare by column, then row: (2,5) after (3,0) is a fault, while (3,1) after
            // (3,0) is in order. Two equal positions in a row are not reported here.
            if (std::pair(p.col, p.row) > std::pair(c.col, c.row))
                fault("cell " + c.Format() + " is not listed column by column");
        }
    }

    int boardCells = 0;
    // Only Normal cells count, so a level of stones and extras alone has no board to fill.
    for (const Cell& c : level.Grids) boardCells += c.IsNormal() ? 1 : 0;
    if (boardCells == 0) fault("no board cells");

    // Tray places: one entry per piece, the footprint inside the tray grid, none overlapping.
    std::set<int32_t> pivotIds;
    if (level.pivotData) {
        for (const std::string& e : *level.pivotData) {
            const auto fields = LevelText::Split(e);
            // An entry whose first field is not a number is skipped, and the piece it was meant
            // for is then reported as having no tray place.
            if (const auto id = LevelText::ToInt(fields[0])) pivotIds.insert(*id);
        }
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> tray;
    for (const PieceElement& piece : level.Pieces) {
        const std::string who = "piece " + std::to_string(piece.Id());
        if (!HexGrid::IsConnected(piece.Positions())) fault(who + " is not connected");
        bool mixed = false;
        for (const Cell& c : piece.Cells()) mixed = mixed || c.IsExtra() != piece.IsExtra();
        if (mixed) fault(who + " mixes board cells and extra cells");
        if (!pivotIds.count(piece.Id())) fault(who + " has no tray place");
        for (const glm::ivec2 q : piece.TrayFootprint()) {
            if (q.x < 0 || q.x >= rules.trayColumns || q.y < 0 || q.y >= rules.trayRows) {
                fault(who + " leaves the tray at " + Str(q));
                continue;
            }
            // emplace keeps the first piece to claim a tray cell, so each later claim is reported
            // against that one. Cells outside the tray were skipped above and take no part in
            // this.
            const auto [it, added] = tray.emplace(std::pair(q.x, q.y), piece.Id());
            if (!added) fault(who + " overlaps piece " + std::to_string(it->second) + " in the tray at " + Str(q));
        }
    }

    // The cells' own solution, and the solver finding solutions.
    LevelSolver solver(level);
    for (const PieceElement& piece : level.Pieces) {
        const std::string who = "piece " + std::to_string(piece.Id());
        // Extra pieces have no solution cells of their own, so one possible placement anywhere is
        // enough. Other pieces must fit exactly where the level lists them.
        if (piece.IsExtra()) {
            if (solver.PlacementsOf(piece.Id()) == 0) fault("extra " + who + " fits nowhere on the board");
        } else if (!solver.CanPlace(piece.Id(), piece.Positions())) {
            fault(who + " does not fit its own cells");
        }
    }
    // With no board cells the fault is already recorded, and a search would add nothing.
    if (boardCells > 0) {
        LevelSolver::Limits limits;
        // One solution proves the level can be solved, so the search need not count the rest.
        limits.solutions = 1;
        limits.nodes = rules.nodeBudget;
        limits.stop = rules.stop;
        const auto r = solver.Solve(limits);
        // The stop reason is tested before the solution count: a search cut short by the node
        // budget or the stop flag has not shown that no solution exists, so it gets its own
        // message.
        if (r.stopped == LevelSolver::Stop::Nodes)
            fault("the solver gave up after " + std::to_string(r.nodes) + " placements without a solution");
        else if (r.stopped == LevelSolver::Stop::Flag)
            fault("the check was stopped before the solver found a solution");
        else if (r.solutions == 0)
            fault("the solver finds no solution");
    }
    return faults;
}

}  // namespace Combyx

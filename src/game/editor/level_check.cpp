#include "game/editor/level_check.h"

#include <algorithm>
#include <utility>

#include "game/board/level_data.h"
#include "runtime/core/debug_log.h"

namespace Combyx {
namespace {

// What the checker says when its own search was stopped before it began: the check searches
// itself, further and off the main thread.
constexpr std::string_view CHECKER_STOPPED = "the check was stopped before the solver found a solution";

}  // namespace

LevelCheck::Report LevelCheck::Prepare(std::string_view text, std::string_view name, const LevelChecker::Rules& rules,
                                       std::optional<LevelData>& level) {
    Report report;
    // The checker reads the parser's log lines as faults, so it runs here, on the main thread.
    const std::atomic<bool> stopped{true};
    LevelChecker::Rules checkRules = rules;
    checkRules.stop = &stopped;
    report.faults = LevelChecker::Check(text, name, checkRules);
    std::erase(report.faults, std::string(CHECKER_STOPPED));

    {
        // Read again for the search; the checker has reported what the reader says.
        auto previous = rt::DebugLog::SetSink([](rt::LogChannel, std::string_view) {});
        level = LevelData::Parse(text, name);
        if (level) level->Initialize(LevelData::Limits{rules.maxPieces, rules.stoneTemplates});
        rt::DebugLog::SetSink(std::move(previous));
    }
    if (!level) return report;
    for (const Cell& c : level->Grids) {
        report.cells += c.IsNormal() ? 1 : 0;
        report.stones += c.IsStone() ? 1 : 0;
    }
    for (const PieceElement& p : level->Pieces) ++(p.IsExtra() ? report.extras : report.pieces);
    if (report.cells == 0) level.reset();  // nothing to search: the checker has said so
    return report;
}

void LevelCheck::Search(const LevelData& level, const LevelChecker::Rules& rules, uint64_t solutionLimit,
                        const std::atomic<bool>* stop, Report& report) {
    LevelSolver solver(level);
    LevelSolver::Limits limits;
    limits.solutions = solutionLimit;
    limits.nodes = rules.nodeBudget;
    limits.stop = stop;
    auto result = solver.Solve(limits);
    report.solutions = result.solutions;
    report.nodes = result.nodes;
    report.countComplete = result.complete;
    report.stopped = result.stopped == LevelSolver::Stop::Flag;
    report.solution = std::move(result.solution);
    if (result.stopped == LevelSolver::Stop::Nodes)
        report.faults.push_back("the search gave up after " + std::to_string(result.nodes) + " placements");
}

LevelCheck::Report LevelCheck::Run(std::string_view text, std::string_view name, const LevelChecker::Rules& rules, uint64_t solutionLimit,
                                   const std::atomic<bool>* stop) {
    std::optional<LevelData> level;
    Report report = Prepare(text, name, rules, level);
    if (level) Search(*level, rules, solutionLimit, stop, report);
    return report;
}

void LevelCheck::Start(std::string_view text, std::string_view name, const LevelChecker::Rules& rules,
                       uint64_t solutionLimit, FrameNodes frameNodes) {
    Cancel();
    m_elapsed = 0.0f;
    m_report = Prepare(text, name, rules, m_level);
    if (!m_level) return;
    m_solver = std::make_unique<LevelSolver>(*m_level);
    m_solutionLimit = solutionLimit;
    m_searched = false;
    m_resumable = true;
    m_maxFrameNodes = std::max<uint64_t>(frameNodes.max, 1);
    m_frameNodes = std::clamp<uint64_t>(frameNodes.first, 1, m_maxFrameNodes);
}

bool LevelCheck::Update(float realDeltaTime) {
    if (!m_solver) return false;
    m_elapsed += realDeltaTime;
    Report& report = *m_report;
    if (m_elapsed > TIME_LIMIT) {
        report.stopped = true;
        report.countComplete = false;
        Cancel();
        return true;
    }
    // One slice of the search a frame, taken up where the last one stopped. Where the engine
    // cannot take a search up, the frame searches again from the start with twice the budget (to
    // the cap), so a search within the cap still ends.
    LevelSolver::Limits limits;
    limits.nodes = m_frameNodes;
    LevelSolver::Result result;
    if (m_searched && m_resumable) {
        limits.solutions = m_solutionLimit - std::min(m_solutionLimit, report.solutions);
        result = m_solver->Continue(limits);
        m_resumable = result.stopped != LevelSolver::Stop::None || result.complete;
    }
    if (!m_searched || !m_resumable) {
        if (m_searched) m_frameNodes = std::min(m_frameNodes * 2, m_maxFrameNodes);
        limits.nodes = m_frameNodes;
        limits.solutions = m_solutionLimit;
        result = m_solver->Solve(limits);
        m_searched = true;
    }
    report.solutions = std::max(report.solutions, result.solutions);
    if (!result.solution.empty()) report.solution = std::move(result.solution);
    report.nodes = result.nodes;
    report.countComplete = result.complete;
    if (result.stopped == LevelSolver::Stop::Nodes) return false;
    report.solutions = result.solutions;
    Cancel();
    return true;
}

void LevelCheck::Cancel() {
    m_solver.reset();
    m_level.reset();
}

}  // namespace Combyx

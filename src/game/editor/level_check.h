#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/level_checker.h"
#include "game/board/level_solver.h"
#include "game/editor/background_job.h"

namespace Combyx {

class LevelData;

// What the editor's check says about a level: the checker's faults, whether and how often it can
// be solved, and how hard it is as the level generator measures it.
class LevelCheck {
public:
    // A search running longer than this (real seconds) is stopped.
    static constexpr float TIME_LIMIT = 5.0f;
    // Solutions are counted up to this many.
    static constexpr uint64_t SOLUTION_LIMIT = 100;

    struct Report {
        std::vector<std::string> faults;
        uint64_t solutions = 0;
        bool countComplete = true;  // false: at least `solutions`; the limit or a stop ended the count
        bool stopped = false;       // the time limit ended the search
        uint64_t nodes = 0;         // placements the count tried: the generator's measure of difficulty
        int cells = 0, pieces = 0, extras = 0, stones = 0;
        std::vector<LevelSolver::Placement> solution;  // one solution, if any

        bool Solvable() const { return solutions > 0; }
        bool Unique() const { return solutions == 1 && countComplete; }
    };

    // The whole check of a level file's text, on the calling thread; `stop` may end the search.
    static Report Run(std::string_view text, std::string_view name, const LevelChecker::Rules& rules, uint64_t solutionLimit = SOLUTION_LIMIT,
                      const std::atomic<bool>* stop = nullptr);

    // Checks `text`: the faults and the level's make-up at once, the search in the background on
    // a copy of the level. A check under way is dropped.
    void Start(std::string_view text, std::string_view name, const LevelChecker::Rules& rules, uint64_t solutionLimit = SOLUTION_LIMIT);
    // Called once a frame with the real time that passed: stops the search past the time limit
    // and answers true on the frame the report is complete.
    bool Update(float realDeltaTime);
    bool Running() const { return m_job.Running(); }
    float Elapsed() const { return m_elapsed; }
    // The report so far: faults and make-up from the start, the search's part once it is done.
    const std::optional<Report>& Result() const { return m_report; }
    void Cancel();

private:
    // Everything but the search; `level` receives the parsed level, if there is one.
    static Report Prepare(std::string_view text, std::string_view name, const LevelChecker::Rules& rules, std::optional<LevelData>& level);
    static void Search(const LevelData& level, const LevelChecker::Rules& rules, uint64_t solutionLimit,
                       const std::atomic<bool>* stop, Report& report);

    BackgroundJob<Report> m_job;
    std::optional<Report> m_report;
    float m_elapsed = 0.0f;
};

}  // namespace Combyx

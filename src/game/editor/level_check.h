#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/level_checker.h"
#include "game/board/level_data.h"
#include "game/board/level_solver.h"
#include <memory>

namespace Combyx {

// What the editor's check says about a level: the checker's faults, whether and how often it can
// be solved, and how hard it is as the level generator measures it.
class LevelCheck {
public:
    // A search running longer than this (real seconds) is stopped.
    static constexpr float TIME_LIMIT = 5.0f;
    // Placements the search tries in one frame, a few milliseconds; it goes on where it stopped
    // the next frame. Where the engine cannot go on, each frame starts again with twice the
    // budget, up to the cap.
    static constexpr uint64_t FIRST_FRAME_NODES = 200000;
    static constexpr uint64_t MAX_FRAME_NODES = 800000;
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

    // Checks `text`: the faults and the level's make-up at once; the search on the check's own
    // copy of the level, stepped by Update() on the main thread.
    struct FrameNodes {
        uint64_t first;
        uint64_t max;
    };
    void Start(std::string_view text, std::string_view name, const LevelChecker::Rules& rules,
               uint64_t solutionLimit = SOLUTION_LIMIT) {
        Start(text, name, rules, solutionLimit, FrameNodes{FIRST_FRAME_NODES, MAX_FRAME_NODES});
    }
    void Start(std::string_view text, std::string_view name, const LevelChecker::Rules& rules,
               uint64_t solutionLimit, FrameNodes frameNodes);
    // One frame's step with the real time that passed: a slice of the search within this frame's
    // budget of placements, or the stop past the time limit. Answers true on the frame the report
    // completes.
    bool Update(float realDeltaTime);
    bool Running() const { return m_solver != nullptr; }
    float Elapsed() const { return m_elapsed; }
    // The report so far: faults and make-up from the start, the search's part once it is done.
    const std::optional<Report>& Result() const { return m_report; }
    void Cancel();

private:
    // Everything but the search; `level` receives the parsed level, if there is one.
    static Report Prepare(std::string_view text, std::string_view name, const LevelChecker::Rules& rules, std::optional<LevelData>& level);
    static void Search(const LevelData& level, const LevelChecker::Rules& rules, uint64_t solutionLimit,
                       const std::atomic<bool>* stop, Report& report);

    std::optional<Report> m_report;
    std::optional<LevelData> m_level;
    std::unique_ptr<LevelSolver> m_solver;
    uint64_t m_solutionLimit = SOLUTION_LIMIT;
    uint64_t m_frameNodes = FIRST_FRAME_NODES;
    uint64_t m_maxFrameNodes = MAX_FRAME_NODES;
    bool m_searched = false;
    bool m_resumable = true;
    float m_elapsed = 0.0f;
};

}  // namespace Combyx

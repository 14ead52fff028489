#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/routine.h"

namespace rt {

class Behaviour;

struct RoutineEntry {
    Ref<Behaviour> owner;
    Routine root;
    std::coroutine_handle<> waiting;  // the innermost suspended coroutine
    WaitKind kind = WaitKind::None;
    double until = 0;       // for the second waits
    long long frame = 0;    // frame in which the wait began
    // A seconds wait that ended this frame hands its deadline on: the next wait of the same clock
    // begun in that frame counts from it, so a chain of waits does not drift a frame per wait.
    WaitKind endedKind = WaitKind::None;
    double endedAt = 0;
    long long endedFrame = -1;
    bool running = false;   // being resumed right now
    bool stopped = false;
};

// Owns every running routine and resumes them at their points of the frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour* owner);
    void StopEverything();

    // Resumes routines waiting for the next frame or for their seconds to pass.
    void RunFrameWaits();
    void RunEndOfFrame();

    size_t Count() const { return m_entries.size(); }
    // Seconds of unscaled time until a routine is next resumed: 0 when one waits for a frame,
    // +inf with none waiting (scaled waits never come due while the time scale is 0).
    double SecondsUntilDue() const;
    static RoutineEntry* Current() { return s_current; }

private:
    void Resume(const std::shared_ptr<RoutineEntry>& e);
    void Finish(RoutineEntry& e);
    void Compact();

    std::vector<std::shared_ptr<RoutineEntry>> m_entries;
    int m_depth = 0;
    static inline RoutineEntry* s_current = nullptr;
};

}  // namespace rt

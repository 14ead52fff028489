/*
 * Runs routines from wait to wait on one list of entries. Start() runs a routine up to its first
 * wait, where SuspendCurrent() stores the innermost suspended coroutine and its deadline in the
 * current entry. RunFrameWaits() and RunEndOfFrame() later pass due entries to Resume(), which
 * sets that current entry for the time of the call. Stopped entries stay listed until Compact()
 * can erase them without disturbing a loop over the list.
 */
#include "runtime/core/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "runtime/core/behaviour.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/time.h"

namespace rt {

// Returning normally takes the coroutine to its final suspend point, so a routine awaiting this
// one goes on as if it had finished.
void Routine::promise_type::unhandled_exception() {
    DebugLog::Error("A routine ended with an exception; it is stopped.");
}

bool RoutineHandle::IsRunning() const {
    auto e = m_entry.lock();
    return e && !e->stopped && !e->root.Done();
}

namespace detail {
bool SuspendCurrent(WaitKind kind, double seconds, std::coroutine_handle<> h) {
    RoutineEntry* e = RoutineScheduler::Current();
    if (!e) {
        DebugLog::Error("A routine waited outside of a running routine; it goes on at once.");
        // False from await_suspend resumes the coroutine without suspending it.
        return false;
    }
    e->waiting = h;
    e->kind = kind;
    e->frame = Time::FrameCount();
    if (kind == WaitKind::ScaledSeconds || kind == WaitKind::RealSeconds) {
        // If a wait due at 1.0 ends in a frame at 1.016, a following 0.5 s wait on the same clock
        // is due at 1.5, not 1.516.
        const bool carried = e->endedKind == kind && e->endedFrame == e->frame;
        const double now = kind == WaitKind::ScaledSeconds ? Time::TimeAsDouble() : Time::UnscaledTimeAsDouble();
        e->until = (carried ? e->endedAt : now) + seconds;
    }
    return true;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto e = std::make_shared<RoutineEntry>();
    e->owner = owner;
    e->waiting = routine.GetHandle();
    e->root = std::move(routine);
    m_entries.push_back(e);
    Resume(e);
    return RoutineHandle(e);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& e) {
    if (e->stopped) return;
    // A routine may start another while it runs, so the outer entry is put back afterwards.
    RoutineEntry* outer = s_current;
    s_current = e.get();
    e->running = true;
    e->kind = WaitKind::None;
    ++m_depth;
    e->waiting.resume();
    --m_depth;
    e->running = false;
    s_current = outer;
    if (e->stopped || e->root.Done()) Finish(*e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    e.stopped = true;
    e.kind = WaitKind::None;
    // A running coroutine must not destroy its own frame; Resume() calls Finish() again once
    // control is back.
    if (!e.running) e.root = Routine();  // destroys the frames, innermost included
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto e = handle.m_entry.lock()) Finish(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : m_entries)
        if (!e->stopped && e->owner == owner) Finish(*e);
}

void RoutineScheduler::StopEverything() {
    for (auto& e : m_entries) Finish(*e);
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing during a resume would shift the indices that the frame loops are using.
    if (m_depth > 0) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const std::shared_ptr<RoutineEntry>& e) { return e->stopped && !e->running; }),
                    m_entries.end());
}

// Real seconds until the next wait is due: 1 scaled second left at scale 0.5 gives 2. Infinity
// means nothing will come due by itself, as when only scaled waits remain at scale 0.
double RoutineScheduler::SecondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    const double scale = Time::TimeScale();
    for (const auto& e : m_entries) {
        if (e->stopped || e->root.Done()) continue;
        switch (e->kind) {
            case WaitKind::ScaledSeconds:
                if (scale > 0) due = std::min(due, std::max(0.0, e->until - Time::TimeAsDouble()) / scale);
                break;
            case WaitKind::RealSeconds: due = std::min(due, std::max(0.0, e->until - Time::UnscaledTimeAsDouble())); break;
            default: return 0;
        }
    }
    return due;
}

void RoutineScheduler::RunFrameWaits() {
    const long long frame = Time::FrameCount();
    const double now = Time::TimeAsDouble();
    const double realNow = Time::UnscaledTimeAsDouble();
    // Small tolerance so that waits of whole frame multiples are not a frame late from rounding.
    constexpr double EPS = 1e-9;
    // Routines started during the loop have already run to their first wait, so they are left for
    // a later pass.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        // The copy keeps the entry alive and valid if a resumed routine makes the list grow.
        auto e = m_entries[i];
        if (e->stopped || e->running) continue;
        bool due = false;
        switch (e->kind) {
            case WaitKind::NextFrame: due = e->frame < frame; break;
            // The frame check makes even a zero-second wait last until a later frame.
            case WaitKind::ScaledSeconds: due = e->frame < frame && now + EPS >= e->until; break;
            case WaitKind::RealSeconds: due = e->frame < frame && realNow + EPS >= e->until; break;
            default: break;
        }
        if (!due) continue;
        // Recorded before Resume(), because the routine may begin its next wait inside that call.
        if (e->kind != WaitKind::NextFrame) {
            e->endedKind = e->kind;
            e->endedAt = e->until;
            e->endedFrame = frame;
        }
        Resume(e);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        auto e = m_entries[i];
        // Each index is visited once, so a routine that waits for the end of frame again is not
        // resumed twice in this pass.
        if (!e->stopped && !e->running && e->kind == WaitKind::EndOfFrame) Resume(e);
    }
    Compact();
}

}  // namespace rt

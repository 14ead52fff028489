#pragma once
#include <functional>

namespace rt {

class Engine;

// Paces a windowed loop: frames at the frame rate while something moves, and while nothing
// does, no frame until input arrives or the next due time (Wake) comes. The loop asks how long
// it may wait for input, waits, keeps to the frame rate, then steps:
//     for (;;) { waitForInput(pacer.SecondsToWait()); sleep(pacer.SecondsUntilFrameAllowed()); pacer.Step(poll); }
// After a wait in which nothing moved, the time slept passes first in a frame of its own (to
// just short of what is due, before the input is fed), so the frame that wakes is an ordinary
// one: what it starts does not leap ahead by the time slept. The clock is the loop's (the
// platform's monotonic seconds), so tests can set it.
class FramePacer {
public:
    // The time slept passes in frames of at most this (a normal frame is clamped far shorter),
    // so hours of sleep do not owe hours of fixed steps; nothing waits longer than this either.
    static constexpr double kMaxIdleFrame = 60;

    FramePacer(Engine& engine, std::function<double()> clock, double frameSeconds = 1.0 / 60.0);

    void SetFrameSeconds(double seconds) { m_frameSeconds = seconds; }
    // How long the loop may wait for input now: what is left of the frame while something moves
    // (of two frames when only a gentle change goes on, see Wake::NextFrameGently), the time until
    // the next due thing, or +inf when nothing is due. Input still steps a frame at the frame rate.
    double SecondsToWait() const;
    // How long until the next frame may start, so input does not step frames faster than the rate.
    double SecondsUntilFrameAllowed() const;
    // Steps one frame with the time since the last one; `feedInput` hands the platform's input to
    // the engine just before the frame.
    void Step(const std::function<void()>& feedInput = {});
    long long FramesStepped() const { return m_frames; }
    // Seconds of unscaled time the last frame left until the next is due (0, or +inf).
    double LastDue() const { return m_due; }

private:
    Engine& m_engine;
    std::function<double()> m_clock;
    double m_frameSeconds;
    double m_last;
    double m_due = 0;  // the first frame is due at once
    bool m_gentle = false;
    long long m_frames = 0;
};

}  // namespace rt

#pragma once

namespace rt {

class Engine;

// When the next frame is needed, so a loop can sleep while nothing moves. Routines, tweens and
// the engine's queued work are asked directly; what animates from an Update or a frame hook
// (fades, particles, frame-driven tweeners, countdowns) says so during each frame it runs.
class Wake {
public:
    // Something moves: the next frame is wanted at the frame rate.
    static void NextFrame();
    // Something comes due after `seconds` of scaled time, or of unscaled time with `realTime`.
    // Scaled time stands still while the time scale is 0.
    static void After(double seconds, bool realTime = false);

    // Forgets what was said; the loop calls it before each frame.
    static void BeginFrame();
    // Seconds of unscaled time from the end of the last frame until the next is needed: 0 at once,
    // +inf when only input can change anything.
    static double SecondsUntilDue(const Engine& engine);
};

}  // namespace rt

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
    // Only a small part of the picture changed and may go on changing (a badge hopping): the
    // next frame is wanted, but at half the frame rate, unless something else wants it sooner.
    // Frames only running tweens want come at that rate too.
    static void NextFrameGently();
    // The last change on screen was small: frames only running tweens want come at half the
    // frame rate (a tween's frame in which nothing moved a whole pixel changes nothing).
    static void TweensGently();
    // Something comes due after `seconds` of scaled time, or of unscaled time with `realTime`.
    // Scaled time stands still while the time scale is 0.
    static void After(double seconds, bool realTime = false);

    // Forgets what was said; the loop calls it before each frame.
    static void BeginFrame();
    // Seconds of unscaled time from the end of the last frame until the next is needed: 0 at once,
    // +inf when only input can change anything.
    static double SecondsUntilDue(const Engine& engine);
    // Whether the last SecondsUntilDue was 0 only for gentle frames and tweens (which move no
    // more than the gentle change showed).
    static bool LastDueGentle();
};

}  // namespace rt

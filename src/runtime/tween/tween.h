#pragma once
#include <cstdint>
#include <functional>

#include "runtime/tween/easing.h"

namespace rt {

class Object;

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop runs backwards
};

// A handle to a running tween. Cheap to copy; once the tween is gone (finished, killed, its
// target destroyed, or its engine shut down) every call on the handle is a harmless no-op and
// the queries answer false / 0. Setters return the handle so calls chain.
//
// Timing: a tween takes its first step in the first tween phase after it was created, with that
// frame's whole time step (a tween made during the tween phase itself, in a callback, waits for
// the next frame). A delay is used up first; the start value is read when the delay has passed.
// Leftover time of a step that overshoots the end of a loop is handed to the next loop.
class Tween {
public:
    static constexpr int ENDLESS = -1;

    Tween() = default;

    // Settings. Delay and loops are fixed once the tween sits in a sequence.
    Tween& SetEase(Ease ease, float overshoot = Easing::DEFAULT_OVERSHOOT);
    Tween& SetDelay(float seconds);
    // `loops` plays in total (1 = once); ENDLESS repeats until killed. Changing it on a running
    // tween takes effect at the end of the current loop.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time ignores the time scale (screens animate while the game is paused).
    Tween& SetRealTime(bool realTime = true);
    // A tween that is not auto-killed stays (complete, not playing) so it can be rewound and replayed.
    Tween& SetAutoKill(bool autoKill);
    // The object this tween belongs to (kill-all, lifetime). Transform tweens have their game object.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // After every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);

    // Control. Kill(true) first jumps to the end (callbacks run), then kills.
    void Kill(bool complete = false);
    // Jumps to the end and runs the completion callback; an endless tween ends its current loop.
    void Complete();
    // Back to the start (delay included), paused.
    void Rewind();
    // Back to the start and playing.
    void Restart();
    void Pause();
    void Play();

    // Queries.
    bool IsActive() const;    // exists and not killed
    bool IsPlaying() const;   // active, not paused, not complete
    bool IsComplete() const;
    // One loop, or all of them (negative for endless), delay not included.
    float Duration(bool includeLoops = false) const;
    // Time played in the current loop.
    float Elapsed() const;
    int CompletedLoops() const;

    bool operator==(const Tween& o) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t index, uint32_t generation, uint32_t owner) : m_index(index), m_generation(generation), m_owner(owner) {}

    uint32_t m_index = 0;
    uint32_t m_generation = 0;  // 0 never names a live tween
    uint32_t m_owner = 0;       // which engine's tweens this handle belongs to
};

}  // namespace rt

#pragma once
#include <functional>

#include "runtime/tween/tween.h"

namespace rt {

// A timeline of tweens, intervals and callbacks; may itself be placed in another sequence.
// Items are laid out when added, so build the whole sequence (and the tweens in it) before it
// starts; a tween put in a sequence is driven by it and no longer runs on its own.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the start of the item added last (together with it).
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the start of the sequence.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    // The common settings, returning the sequence so building chains on.
    Sequence& SetEase(Ease ease, float overshoot = Easing::DEFAULT_OVERSHOOT) { Tween::SetEase(ease, overshoot); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetRealTime(bool realTime = true) { Tween::SetRealTime(realTime); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetTarget(Object* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }

private:
    friend class TweenManager;
    Sequence(const Tween& t) : Tween(t) {}
};

}  // namespace rt

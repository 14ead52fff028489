/*
 * Forwards each call on a handle to the node it names. Find looks the node up anew every time, so
 * nothing is cached between calls and a stale handle ends in a no-op or a zero answer. Settings
 * are written straight into the node, while killing, completing and rewinding go through the
 * manager, because they move values, run callbacks or free slots.
 */
#include "runtime/tween/tween.h"

#include <cmath>

#include "runtime/core/debug_log.h"
#include "runtime/tween/tween_manager.h"

namespace rt {

namespace {

struct Found {
    TweenManager* manager = nullptr;
    TweenNode* node = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

// Both pointers are set or neither is, so testing the node is enough.
Found Find(const Tween& t) {
    TweenManager* m = TweenManager::Of(t);
    if (!m) return {};
    TweenNode* n = m->Resolve(t);
    return n ? Found{m, n} : Found{};
}

}  // namespace

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto f = Find(*this)) {
        f.node->ease = ease;
        f.node->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto f = Find(*this)) {
        // The parent has already reserved time for the delay, so changing it now would put the
        // child out of step with the sequence's length.
        if (f.node->parent >= 0) {
            DebugLog::Warning("The delay of a tween inside a sequence is fixed when it is added.");
        } else if (!std::isfinite(seconds) || seconds < 0) {
            DebugLog::Warning("A tween's delay must be zero or more seconds; using 0.");
            f.node->delay = 0;
        } else {
            f.node->delay = seconds;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto f = Find(*this)) {
        if (f.node->parent >= 0) {
            DebugLog::Warning("The loops of a tween inside a sequence are fixed when it is added.");
            return *this;
        }
        // Any negative count means endless, and 0 becomes 1.
        f.node->loops = loops < 0 ? ENDLESS : std::max(1, loops);
        f.node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto f = Find(*this)) f.node->realTime = realTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto f = Find(*this)) f.node->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto f = Find(*this)) {
        // Reading and writing a transform property casts the target to a game object, so another
        // kind of object must not get in here.
        if (f.node->property != TweenProperty::Custom) {
            DebugLog::Warning("A transform tween keeps its game object as target.");
            return *this;
        }
        f.node->hasTarget = target != nullptr;
        f.node->target = target;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto f = Find(*this)) f.node->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto f = Find(*this)) f.node->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (auto f = Find(*this)) f.node->onStepComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto f = Find(*this)) f.manager->Kill(m_index, complete);
}

void Tween::Complete() {
    if (auto f = Find(*this)) f.manager->Complete(m_index);
}

void Tween::Rewind() {
    if (auto f = Find(*this)) f.manager->Rewind(m_index);
}

void Tween::Restart() {
    if (auto f = Find(*this)) {
        // Rewinding leaves the tween paused, hence the Play after it. Play looks the handle up
        // again, since rewinding a sequence can run update callbacks that kill it.
        f.manager->Rewind(m_index);
        Play();
    }
}

void Tween::Pause() {
    if (auto f = Find(*this)) f.node->paused = true;
}

void Tween::Play() {
    if (auto f = Find(*this)) f.node->paused = false;
}

bool Tween::IsActive() const {
    auto f = Find(*this);
    // A tween killed inside a sequence keeps its slot until the sequence goes, so the dropped flag
    // has to be checked as well.
    return f && !f.node->dropped;
}

bool Tween::IsPlaying() const {
    auto f = Find(*this);
    return f && !f.node->dropped && !f.node->paused && !f.node->complete;
}

bool Tween::IsComplete() const {
    auto f = Find(*this);
    return f && f.node->complete;
}

float Tween::Duration(bool includeLoops) const {
    auto f = Find(*this);
    if (!f) return 0;
    if (!includeLoops) return f.node->duration;
    // Must come before the multiplication, which would otherwise turn the endless marker into a
    // negative duration. Two seconds played three times gives 6.
    if (f.node->loops == ENDLESS) return -1;
    return f.node->duration * static_cast<float>(f.node->loops);
}

float Tween::Elapsed() const {
    auto f = Find(*this);
    return f ? f.node->position : 0;
}

int Tween::CompletedLoops() const {
    auto f = Find(*this);
    return f ? f.node->completedLoops : 0;
}

}  // namespace rt

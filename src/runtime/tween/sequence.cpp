/*
 * Builds a sequence's timeline by turning each call into a start time and handing the item to the
 * manager. Append calls use the sequence's duration so far as that time, so the order of calls
 * decides the layout. A handle that is stale or names a plain tween makes the call do nothing.
 */
#include "runtime/tween/sequence.h"

#include "runtime/core/debug_log.h"
#include "runtime/tween/tween_manager.h"

namespace rt {

namespace {

// Sets manager even when it returns null; callers may use it only after a non-null result.
TweenNode* SequenceNode(const Sequence& s, TweenManager*& manager) {
    manager = TweenManager::Of(s);
    TweenNode* n = manager ? manager->Resolve(s) : nullptr;
    return n && n->isSequence ? n : nullptr;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    TweenManager* m;
    if (TweenNode* n = SequenceNode(*this, m)) m->AddToSequence(m_index, n->duration, tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    TweenManager* m;
    // The 0 is a placeholder: for a join the manager takes the start time of the last added item.
    if (SequenceNode(*this, m)) m->AddToSequence(m_index, 0, tween, true);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    TweenManager* m;
    if (SequenceNode(*this, m)) m->AddToSequence(m_index, time, tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* m;
    if (TweenNode* n = SequenceNode(*this, m)) {
        // Changes the duration directly, without the manager's add functions, so it has to repeat
        // their check. The last start time stays as it was, so a Join after an interval still
        // lines up with the item before it.
        if (n->started || n->parent >= 0)
            DebugLog::Warning("A sequence can't take new items once it runs or sits in another sequence.");
        else if (seconds > 0)
            n->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenManager* m;
    if (TweenNode* n = SequenceNode(*this, m)) m->AddCallback(m_index, n->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    TweenManager* m;
    if (SequenceNode(*this, m)) m->AddCallback(m_index, time, std::move(callback));
    return *this;
}

}  // namespace rt

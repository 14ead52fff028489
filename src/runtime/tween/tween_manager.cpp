/*
 * Owns the tween nodes and moves them on once per frame. Step walks the root entries, StepRoot
 * uses up the delay and captures the start value, and Advance plays loops through Render, which
 * either writes a value or moves a sequence's children with SequenceGoto and ChildGoto. Nodes live
 * in reused slots named by index and generation. Callbacks may kill any tween, so after running
 * one the code checks that its own node is still live before going on. Freed slots are recycled
 * only once no operation is under way.
 */
#include "runtime/tween/tween_manager.h"

#include <limits>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/time.h"

namespace rt {

namespace {

// The vector stores x, y, z, w, but the glm constructor takes w first.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Out from the start and back: swings whose size falls off linearly to nothing at the end, the
// swings past the start scaled by the elasticity.
float PunchWave(float u, float vibrato, float duration, float elasticity) {
    // Counts half sine waves. Rounding to a whole number makes the sine end at zero: vibrato 10
    // over 0.5 seconds gives 5. Then u = 0.1 yields 1 * 0.9 = 0.9, and u = 0.3 yields -0.7, which
    // an elasticity of 0.5 turns into -0.35.
    const float swings = std::max(1.0f, std::round(vibrato * duration));
    float wave = std::sin(std::numbers::pi_v<float> * swings * u) * (1.0f - u);
    if (wave < 0.0f) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    return wave;
}

// Keeps the components outside the mask as they are now.
glm::vec3 Masked(const glm::vec4& v, const glm::vec3& current, uint8_t mask) {
    // Bits 1, 2 and 4 stand for x, y and z: a mask of 5 writes x and z and leaves y to whatever
    // else moves it.
    if ((mask & 0x7) == 0x7) return glm::vec3(v);
    return {mask & 1 ? v.x : current.x, mask & 2 ? v.y : current.y, mask & 4 ? v.z : current.z};
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : m_engine(&engine), m_serial(s_nextSerial++) {
    // Serial 0 is skipped on wrap-around, because a default-made handle carries owner 0 and must
    // not match a manager.
    if (s_nextSerial == 0) s_nextSerial = 1;
    s_current = this;
}

TweenManager::~TweenManager() {
    // A newer manager may have taken the place already; then it has to stay.
    if (s_current == this) s_current = nullptr;
}

// Answers only with a manager that belongs to the current engine, and never creates one.
TweenManager* TweenManager::Existing() {
    Engine* engine = Engine::Current();
    return engine && s_current && s_current->m_engine == engine ? s_current : nullptr;
}

TweenManager* TweenManager::Instance() {
    if (TweenManager* m = Existing()) return m;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The hook owns the manager, so it goes when the engine drops its hooks.
    auto manager = std::make_shared<TweenManager>(*engine);
    TweenManager* raw = manager.get();
    engine->AddHook(EnginePhase::Tweens,
                    [manager] { manager->Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
    return raw;
}

TweenManager* TweenManager::Of(const Tween& handle) {
    TweenManager* m = Existing();
    // Index and generation alone could match a node of another manager, so the serial is compared
    // before the handle is resolved.
    return m && handle.m_owner == m->m_serial ? m : nullptr;
}

TweenNode* TweenManager::Resolve(const Tween& handle) {
    return IsLive(handle.m_index, handle.m_generation) ? &m_nodes[handle.m_index] : nullptr;
}

const TweenNode* TweenManager::Resolve(const Tween& handle) const {
    return IsLive(handle.m_index, handle.m_generation) ? &m_nodes[handle.m_index] : nullptr;
}

// ---- slots

uint32_t TweenManager::Allocate() {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
    }
    TweenNode& n = m_nodes[index];
    n.used = true;
    // Every new node is entered as a root, even one that joins a sequence a moment later; Step
    // skips such entries and then removes them.
    m_roots.push_back({index, n.generation});
    return index;
}

void TweenManager::IndexTarget(uint32_t index, Object* target) {
    if (!target) return;
    // The raw pointer is kept so that the entry can still be found in the map once the target
    // itself is gone.
    m_nodes[index].indexedTarget = target;
    m_byTarget[target].push_back(index);
}

void TweenManager::UnindexTarget(uint32_t index) {
    TweenNode& n = m_nodes[index];
    if (!n.indexedTarget) return;
    auto it = m_byTarget.find(n.indexedTarget);
    n.indexedTarget = nullptr;
    if (it == m_byTarget.end()) return;
    std::vector<uint32_t>& list = it->second;
    auto at = std::find(list.begin(), list.end(), index);
    // Filling the gap with the last entry avoids shifting the list; its order carries no meaning.
    if (at != list.end()) {
        *at = list.back();
        list.pop_back();
    }
    if (list.empty()) m_byTarget.erase(it);
}

size_t TweenManager::IndexedCount(const Object* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? 0 : it->second.size();
}

// Ends a node and, for a sequence, everything placed in it. The new generation makes all handles
// stale at once, but the contents stay until Flush, since functions further up the stack may still
// hold a reference to the node or be running one of its callbacks.
void TweenManager::Free(uint32_t index) {
    TweenNode& n = m_nodes[index];
    if (!n.used) return;
    n.used = false;
    UnindexTarget(index);
    // 0 is left out because it never names a live tween.
    if (++n.generation == 0) n.generation = 1;
    for (const auto& item : n.items)
        if (item.node >= 0) Free(static_cast<uint32_t>(item.node));
    m_pendingFree.push_back(index);
    if (m_depth == 0) Flush();
}

void TweenManager::Flush() {
    for (uint32_t index : m_pendingFree) {
        TweenNode& n = m_nodes[index];
        // The generation must survive the reset, or an old handle could match the next tween in
        // this slot.
        const uint32_t generation = n.generation;
        n = TweenNode{};
        n.generation = generation;
        m_free.push_back(index);
    }
    m_pendingFree.clear();
}

// Callers must stop touching their tween when this answers false: the callback may have killed it.
bool TweenManager::Fire(uint32_t index, uint32_t generation, const std::function<void()>& callback) {
    if (callback) callback();
    return IsLive(index, generation);
}

// ---- creation

Tween TweenManager::CreateValue(Object* target, TweenProperty property, TweenShape shape, TweenValueKind kind,
                                const glm::vec4& end, float duration) {
    const uint32_t index = Allocate();
    TweenNode& n = m_nodes[index];
    n.property = property;
    n.shape = shape;
    n.valueKind = kind;
    n.hasTarget = target != nullptr;
    n.target = target;
    IndexTarget(index, target);
    n.end = end;
    n.duration = duration;
    return HandleOf(index);
}

Tween TweenManager::CreateCustom(Object* target, std::function<glm::vec4()> get,
                                 std::function<void(const glm::vec4&)> set, TweenValueKind kind, const glm::vec4& end,
                                 float duration) {
    Tween t = CreateValue(target, TweenProperty::Custom, TweenShape::Line, kind, end, duration);
    TweenNode& n = m_nodes[t.m_index];
    // The accessors can be set after creation because nothing is read before the first step
    // captures the start value.
    n.get = std::move(get);
    n.set = std::move(set);
    return t;
}

Sequence TweenManager::CreateSequence(Object* target) {
    const uint32_t index = Allocate();
    TweenNode& n = m_nodes[index];
    n.isSequence = true;
    n.ease = Ease::Linear;  // a sequence's timeline runs evenly unless told otherwise
    n.hasTarget = target != nullptr;
    n.target = target;
    IndexTarget(index, target);
    return Sequence(HandleOf(index));
}

float TweenManager::FullLength(const TweenNode& n) const {
    // An endless count is negative and so counts as one play. A delay of 0.5 with three loops of 2
    // seconds gives 6.5.
    return n.delay + n.duration * static_cast<float>(std::max(1, n.loops));
}

void TweenManager::AddToSequence(uint32_t sequence, float at, const Tween& child, bool isJoin) {
    TweenNode& s = m_nodes[sequence];
    TweenNode* c = Resolve(child);
    if (!c) {
        DebugLog::Warning("A tween that no longer runs can't be added to a sequence.");
        return;
    }
    const uint32_t childIndex = child.m_index;
    // Together with the parent check on the sequence below, this also keeps cycles out: a sequence
    // that already sits inside the child has a parent and is refused.
    if (childIndex == sequence || c->parent >= 0) {
        DebugLog::Warning("A tween can be placed in one sequence only, once.");
        return;
    }
    if (s.started || s.parent >= 0) {
        DebugLog::Warning("A sequence can't take new items once it runs or sits in another sequence.");
        return;
    }
    // During the delay a tween is not started yet, so the time already waited is checked too.
    if (c->started || c->delayElapsed > 0) {
        DebugLog::Warning("A tween that already runs can't be added to a sequence.");
        return;
    }
    // Without a finite length the sequence could not compute its own duration.
    if (c->loops == Tween::ENDLESS) {
        DebugLog::Warning("An endless tween inside a sequence plays once.");
        c->loops = 1;
    }
    if (isJoin) at = s.lastAt;
    at = std::max(at, 0.0f);
    c->parent = static_cast<int32_t>(sequence);
    // Keeps the items sorted by start time, which SequenceGoto relies on to stop early. Searching
    // for the upper bound puts a new item after others with the same time, so these run in the
    // order they were added.
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](float a, const TweenNode::Item& item) { return a < item.at; });
    s.items.insert(pos, TweenNode::Item{at, static_cast<int32_t>(childIndex), {}});
    // An item extends the sequence only if it ends later than everything so far: in a 3-second
    // sequence, a 1-second tween inserted at 1 changes nothing, while one at 2.5 makes it 3.5.
    s.duration = std::max(s.duration, at + FullLength(*c));
    s.lastAt = at;
}

void TweenManager::AddCallback(uint32_t sequence, float at, std::function<void()> callback) {
    TweenNode& s = m_nodes[sequence];
    if (s.started || s.parent >= 0) {
        DebugLog::Warning("A sequence can't take new items once it runs or sits in another sequence.");
        return;
    }
    at = std::max(at, 0.0f);
    auto pos = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](float a, const TweenNode::Item& item) { return a < item.at; });
    // A node of -1 marks the item as a callback.
    s.items.insert(pos, TweenNode::Item{at, -1, std::move(callback)});
    s.duration = std::max(s.duration, at);
    // Callbacks count as items here, so a following Join starts at the callback's time.
    s.lastAt = at;
}

// ---- values

glm::vec4 TweenManager::Read(const TweenNode& n) const {
    if (n.property == TweenProperty::Custom) return n.get ? n.get() : glm::vec4(0.0f);
    // The target is used without a null check, so it must be alive; the functions that call
    // Capture test TargetGone first.
    Transform& t = static_cast<GameObject*>(n.target.Get())->transform();
    switch (n.property) {
        case TweenProperty::Position: return glm::vec4(t.Position(), 0.0f);
        case TweenProperty::LocalPosition: return glm::vec4(t.LocalPosition(), 0.0f);
        case TweenProperty::LocalScale: return glm::vec4(t.LocalScale(), 0.0f);
        case TweenProperty::Euler: return glm::vec4(t.EulerAngles(), 0.0f);
        case TweenProperty::LocalEuler: return glm::vec4(t.LocalEulerAngles(), 0.0f);
        case TweenProperty::Rotation: return FromQuat(t.Rotation());
        case TweenProperty::LocalRotation: return FromQuat(t.LocalRotation());
        case TweenProperty::Custom: break;
    }
    return glm::vec4(0.0f);
}

void TweenManager::Write(TweenNode& n, const glm::vec4& v) {
    if (n.property == TweenProperty::Custom) {
        if (n.set) n.set(v);
        return;
    }
    Transform& t = static_cast<GameObject*>(n.target.Get())->transform();
    switch (n.property) {
        case TweenProperty::Position: t.SetPosition(Masked(v, t.Position(), n.axisMask)); break;
        case TweenProperty::LocalPosition: t.SetLocalPosition(Masked(v, t.LocalPosition(), n.axisMask)); break;
        case TweenProperty::LocalScale: t.SetLocalScale(Masked(v, t.LocalScale(), n.axisMask)); break;
        case TweenProperty::Euler: t.SetEulerAngles(glm::vec3(v)); break;
        case TweenProperty::LocalEuler: t.SetLocalEulerAngles(glm::vec3(v)); break;
        case TweenProperty::Rotation: t.SetRotation(ToQuat(v)); break;
        case TweenProperty::LocalRotation: t.SetLocalRotation(ToQuat(v)); break;
        case TweenProperty::Custom: break;
    }
}

void TweenManager::Capture(TweenNode& n) {
    // From here on the start value is fixed: rewinding does not clear the flag, so a replay runs
    // from the same value. A sequence has no value of its own, and each child captures when it is
    // first reached.
    n.started = true;
    if (n.isSequence) return;
    n.start = Read(n);
}

void TweenManager::Apply(TweenNode& n, float t) {
    const float e = Easing::Evaluate(n.ease, t, n.overshoot);
    glm::vec4 v;
    switch (n.shape) {
        case TweenShape::Line:
            // Takes the end value as it is, since adding the difference to the start could miss it
            // by a rounding error.
            if (t >= 1.0f) {
                v = n.end;
            } else if (n.valueKind == TweenValueKind::Quaternion) {
                v = FromQuat(glm::slerp(ToQuat(n.start), ToQuat(n.end), e));
            } else {
                v = n.start + (n.end - n.start) * e;
            }
            break;
        case TweenShape::Punch:
            // Here the end holds the size and direction of the punch, not a destination, so both
            // ends of the tween rest on the start value.
            v = t >= 1.0f || t <= 0.0f ? n.start : n.start + n.end * PunchWave(e, n.vibrato, n.duration, n.elasticity);
            break;
        case TweenShape::Jump:
            if (t >= 1.0f) {
                v = n.end;
            } else {
                v = n.start + (n.end - n.start) * e;
                // The eased progress is split into equal hops and f is the progress within one.
                // The parabola is 0 at both ends of a hop and equals jumpHeight in its middle: two
                // jumps at e = 0.25 give hops = 0.5, f = 0.5 and the full height.
                const float hops = e * static_cast<float>(n.jumps);
                const float f = hops - std::floor(hops);
                v.y += n.jumpHeight * 4.0f * f * (1.0f - f);
            }
            break;
    }
    Write(n, v);
}

// ---- playing

void TweenManager::Render(uint32_t index, int loop, float position) {
    TweenNode& n = m_nodes[index];
    // Loops count from 0, so a yoyo runs backwards in its second, fourth and so on.
    const bool backward = n.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (n.isSequence) {
        // In a backward loop of a 4-second sequence, position 1 becomes inner time 3. The ease is
        // applied after the turn, so the way back retraces the way out.
        float inner = backward ? n.duration - position : position;
        if (n.ease != Ease::Linear && n.duration > 0)
            inner = n.duration * Easing::Evaluate(n.ease, inner / n.duration, n.overshoot);
        SequenceGoto(index, inner);
        return;
    }
    // A tween without length has no progress to divide and counts as being at its end.
    float t = n.duration > 0 ? std::clamp(position / n.duration, 0.0f, 1.0f) : 1.0f;
    if (backward) t = 1.0f - t;
    Apply(n, t);
}

void TweenManager::BeginLoop(uint32_t index, int loop) {
    TweenNode& n = m_nodes[index];
    // The end of one yoyo loop is the start of the next, so no value has to be reset.
    if (n.loopType == LoopType::Yoyo) return;  // turns around where it is
    if (n.isSequence) {
        SequenceGoto(index, 0.0f);
        // SequenceGoto fires a callback only if it lies after the previous time, so staying at 0
        // would leave out callbacks placed at 0.
        n.inner = -1.0f;  // so the items at the very start run again
        return;
    }
    Render(index, loop, 0.0f);
}

// Moves the timeline from its last inner time to a new one and brings the affected items along.
// Each callback or child may end the sequence, so the loop checks its own generation after every
// item.
void TweenManager::SequenceGoto(uint32_t index, float to) {
    TweenNode& s = m_nodes[index];
    const uint32_t generation = s.generation;
    const float from = s.inner;
    if (to == from) return;
    // Stored before the items run, so a nested call from a callback already sees the new time.
    s.inner = to;
    if (to > from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            const TweenNode::Item& item = s.items[i];
            // The items are sorted by start time, so nothing after this one has been reached
            // either.
            if (item.at > to) break;
            if (item.node < 0) {
                // The previous time is excluded and the new one included, so a callback lying
                // exactly on a step boundary fires once, not twice.
                if (from < item.at && !Fire(index, generation, item.callback)) return;
                continue;
            }
            const uint32_t child = static_cast<uint32_t>(item.node);
            const float full = FullLength(m_nodes[child]);
            if (from - item.at >= full) continue;  // already at its end
            // Capping at the full length gives a child passed over in one big step its exact end.
            // Moving from 0 to 5, an item at 1 that lasts 2 gets local time 2, not 4.
            ChildGoto(child, std::min(to - item.at, full));
            if (!IsLive(index, generation)) return;
        }
    } else {
        // Backwards (rewinding, or a yoyo loop): last item first, no callbacks.
        for (size_t i = s.items.size(); i-- > 0;) {
            const TweenNode::Item& item = s.items[i];
            // An item that starts at or after the old time has not been moved yet, so there is
            // nothing to undo.
            if (item.node < 0 || from <= item.at) continue;
            const uint32_t child = static_cast<uint32_t>(item.node);
            const float full = FullLength(m_nodes[child]);
            // A child whose start now lies ahead goes back to its own time 0, which restores its
            // start value.
            const float local = std::max(to - item.at, 0.0f);
            if (local >= full) continue;
            ChildGoto(child, local);
            if (!IsLive(index, generation)) return;
        }
    }
}

// Puts a child at a time counted from its place in the sequence, delay included. Unlike Advance,
// it derives loop and position from that time instead of adding up steps, so it works in both
// directions.
void TweenManager::ChildGoto(uint32_t index, float local) {
    TweenNode& c = m_nodes[index];
    const uint32_t generation = c.generation;
    if (c.dropped) return;
    if (TargetGone(c)) {
        c.dropped = true;  // silently: nothing of the dead target is touched again
        return;
    }
    const float full = FullLength(c);
    if (local < c.delay) {
        // Only a started child has changed anything; going back into the delay puts its start
        // value back.
        if (c.started) {
            c.completedLoops = 0;
            c.position = 0;
            Render(index, 0, 0.0f);
        }
        c.complete = false;
        return;
    }
    // Captured on arrival, not when the sequence was built, so a child starts from wherever
    // earlier items have left the target.
    if (!c.started) Capture(c);
    const int loops = std::max(1, c.loops);
    int loop = loops - 1;
    float position = c.duration;
    if (c.duration > 0 && local < full) {
        const float t = local - c.delay;
        // With a delay of 1 and three loops of 2 seconds, local time 5.5 gives t = 4.5, loop 2 and
        // position 0.5. The cap keeps rounding from producing a loop too many.
        loop = std::min(static_cast<int>(t / c.duration), loops - 1);
        position = std::clamp(t - static_cast<float>(loop) * c.duration, 0.0f, c.duration);
    }
    // A nested sequence plays each loop it passes, so its callbacks run every time.
    if (c.isSequence && c.loopType == LoopType::Restart) {
        while (c.completedLoops < loop) {
            Render(index, c.completedLoops, c.duration);
            if (!IsLive(index, generation)) return;
            ++c.completedLoops;
            BeginLoop(index, c.completedLoops);
            if (!IsLive(index, generation)) return;
        }
    }
    c.completedLoops = loop;
    c.position = position;
    Render(index, loop, position);
    if (!IsLive(index, generation) || !Fire(index, generation, c.onUpdate)) return;
    const bool atEnd = local >= full;
    // The flag makes the end callbacks fire once on arrival; moving back before the end clears it,
    // so they can fire again in a later pass.
    if (atEnd && !c.complete) {
        c.complete = true;
        if (!Fire(index, generation, c.onStepComplete)) return;
        Fire(index, generation, c.onComplete);
    } else if (!atEnd) {
        c.complete = false;
    }
}

// Plays a root tween onwards by dt, or to its end if toEnd is set. One call may finish several
// loops: at position 0.9 of a 1-second loop, a step of 0.3 uses 0.1 to end the loop and starts the
// next one at 0.2.
void TweenManager::Advance(uint32_t index, float dt, bool toEnd) {
    TweenNode& n = m_nodes[index];
    const uint32_t generation = n.generation;
    for (;;) {
        const float remaining = n.duration - n.position;
        if (!toEnd && dt < remaining) {
            n.position += dt;
            Render(index, n.completedLoops, n.position);
            if (IsLive(index, generation)) Fire(index, generation, n.onUpdate);
            return;
        }
        dt -= remaining;  // handed on to the next loop
        n.position = n.duration;
        // Shows the exact end of the loop before the next one begins, so even a long step passes
        // through it.
        Render(index, n.completedLoops, n.duration);
        if (!IsLive(index, generation)) return;
        ++n.completedLoops;
        bool last = n.loops != Tween::ENDLESS && n.completedLoops >= n.loops;
        // Jumps over the loops in between and shows only the last one. With two yoyo loops that is
        // a backward one, so the tween ends on its start value. An endless tween just ends the
        // loop it is in.
        if (toEnd) {
            if (!last && n.loops != Tween::ENDLESS) {
                n.completedLoops = n.loops;
                Render(index, n.loops - 1, n.duration);  // a yoyo may end on either side
                if (!IsLive(index, generation)) return;
            }
            last = true;
        }
        if (last) {
            n.complete = true;
            if (!Fire(index, generation, n.onUpdate) || !Fire(index, generation, n.onStepComplete) ||
                !Fire(index, generation, n.onComplete))
                return;
            // Without auto-kill the node stays in its slot, complete, and can be rewound.
            if (n.autoKill) Free(index);
            return;
        }
        if (!Fire(index, generation, n.onStepComplete)) return;
        n.position = 0;
        BeginLoop(index, n.completedLoops);
        if (!IsLive(index, generation)) return;
        // Such a loop uses up no time, so without this return an endless tween would never leave
        // the for loop.
        if (n.duration <= 0) {  // an endless loop of nothing: one loop per step
            Fire(index, generation, n.onUpdate);
            return;
        }
    }
}

void TweenManager::StepRoot(uint32_t index, float scaledDelta, float unscaledDelta) {
    TweenNode& n = m_nodes[index];
    // Children are moved by their sequence alone; stepping them here as well would advance them
    // twice.
    if (n.parent >= 0 || n.paused || n.complete) return;
    if (TargetGone(n)) {
        Free(index);
        return;
    }
    float dt = n.realTime ? unscaledDelta : scaledDelta;
    // Nothing happens at time scale 0, not even the capture of the start value; real-time tweens
    // go on with the unscaled delta.
    if (!(dt > 0.0f)) return;
    if (n.delayElapsed < n.delay) {
        const float wait = n.delay - n.delayElapsed;
        if (dt < wait) {
            n.delayElapsed += dt;
            return;
        }
        n.delayElapsed = n.delay;
        // Time beyond the delay goes into the tween: with 0.1 left to wait, a step of 0.3 plays
        // 0.2.
        dt -= wait;
    }
    if (!n.started) Capture(n);
    Advance(index, dt, false);
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    Busy busy(*this);
    // Tweens made while stepping (in callbacks) wait for the next frame.
    const size_t count = m_roots.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a callback that creates a tween can make the list grow and move its
        // entries.
        const RootEntry e = m_roots[i];
        if (IsLive(e.index, e.generation)) StepRoot(e.index, scaledDelta, unscaledDelta);
    }
    size_t w = 0;
    // Drops dead entries and tweens that have joined a sequence, keeping the others in order. It
    // runs over the whole list, so tweens made during this step are kept as well.
    for (size_t r = 0; r < m_roots.size(); ++r) {
        const RootEntry e = m_roots[r];
        if (IsLive(e.index, e.generation) && m_nodes[e.index].parent < 0) m_roots[w++] = e;
    }
    m_roots.resize(w);
}

// ---- control

void TweenManager::Complete(uint32_t index) {
    Busy busy(*this);
    TweenNode& n = m_nodes[index];
    if (!n.used || n.complete) return;
    if (n.parent >= 0) {
        DebugLog::Warning("A tween inside a sequence completes with its sequence.");
        return;
    }
    if (TargetGone(n)) {
        Free(index);
        return;
    }
    // Skips whatever is left of the delay, then captures the start if needed, since yoyo and punch
    // tweens end on it.
    n.delayElapsed = n.delay;
    if (!n.started) Capture(n);
    Advance(index, 0.0f, true);
}

void TweenManager::Kill(uint32_t index, bool complete) {
    Busy busy(*this);
    TweenNode& n = m_nodes[index];
    if (!n.used) return;
    const uint32_t generation = n.generation;
    if (n.parent >= 0) {
        // The slot can't be freed here, because the sequence's item still refers to it by index;
        // it goes when the sequence is freed.
        n.dropped = true;  // the sequence keeps its timing, this part just stops
        return;
    }
    if (complete) Complete(index);
    // Completing may already have freed the tween through auto-kill or a callback, so it is freed
    // here only if it is still the same one.
    if (IsLive(index, generation)) Free(index);
}

void TweenManager::Rewind(uint32_t index) {
    Busy busy(*this);
    TweenNode& n = m_nodes[index];
    if (!n.used) return;
    if (n.parent >= 0) {
        DebugLog::Warning("A tween inside a sequence rewinds with its sequence.");
        return;
    }
    const uint32_t generation = n.generation;
    if (n.started && !TargetGone(n)) {
        // Must run before the fields below are reset: a sequence needs its old inner time to know
        // which children to take back.
        Render(index, 0, 0.0f);
        if (!IsLive(index, generation)) return;
    }
    // Below every item's start time, so that callbacks at 0 fire again on the next play.
    n.inner = -1.0f;
    n.position = 0;
    n.completedLoops = 0;
    n.delayElapsed = 0;
    n.complete = false;
    n.paused = true;
}

int TweenManager::KillAll(const Object* target, bool complete) {
    if (!target) return 0;
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return 0;
    Busy busy(*this);
    // Killing edits the index (and completing may add to it): work from a copy.
    std::vector<uint32_t> nodes;
    // Borrows the scratch buffer to save an allocation. A nested KillAll from a completion
    // callback finds the member empty and can't overwrite this list.
    nodes.swap(m_scratch);
    nodes.assign(it->second.begin(), it->second.end());
    int killed = 0;
    for (uint32_t index : nodes) {
        TweenNode& n = m_nodes[index];
        // Checked anew for each entry, as completing an earlier one may have run callbacks that
        // ended this one.
        if (!n.used || n.parent >= 0 || n.target.Get() != target) continue;
        ++killed;
        Kill(index, complete);
    }
    // Parts of other sequences that move this target stop too; their sequences go on.
    for (uint32_t index : nodes) {
        TweenNode& n = m_nodes[index];
        if (n.used && n.parent >= 0 && !n.dropped && n.target.Get() == target) {
            n.dropped = true;
            ++killed;
        }
    }
    nodes.clear();
    nodes.swap(m_scratch);
    return killed;
}

int TweenManager::KillEverything(bool complete) {
    Busy busy(*this);
    int killed = 0;
    // Fixed up front, so tweens created by completion callbacks are not killed along with the
    // rest.
    const size_t count = m_roots.size();
    for (size_t i = 0; i < count; ++i) {
        const RootEntry e = m_roots[i];
        if (!IsLive(e.index, e.generation) || m_nodes[e.index].parent >= 0) continue;
        ++killed;
        Kill(e.index, complete);
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return false;
    for (uint32_t index : it->second) {
        const TweenNode& n = m_nodes[index];
        // Paused tweens, tweens still in their delay and parts of sequences all count; a completed
        // one that was kept does not.
        if (n.used && !n.dropped && !n.complete && n.target.Get() == target) return true;
    }
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    for (const RootEntry& e : m_roots)
        if (IsLive(e.index, e.generation) && m_nodes[e.index].parent < 0) ++count;
    return count;
}

// Tells how long no tween needs a step: infinity if none is waiting to run, 0 as soon as one is
// past its delay.
double TweenManager::SecondsUntilDue() const {
    double due = std::numeric_limits<double>::infinity();
    const float scale = Time::TimeScale();
    for (const RootEntry& e : m_roots) {
        if (!IsLive(e.index, e.generation)) continue;
        const TweenNode& n = m_nodes[e.index];
        if (n.parent >= 0 || n.paused || n.complete) continue;
        if (TargetGone(n)) return 0;  // freed on the next step
        const double wait = n.delayElapsed < n.delay ? double(n.delay - n.delayElapsed) : 0.0;
        if (n.realTime) due = std::min(due, wait);
        else if (scale > 0) due = std::min(due, wait / double(scale));
        if (due <= 0) return 0;
    }
    return due;
}

}  // namespace rt

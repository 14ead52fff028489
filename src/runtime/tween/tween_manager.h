#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/tween/easing.h"
#include "runtime/tween/sequence.h"
#include "runtime/tween/tween.h"
#include "runtime/tween/tween_value.h"

namespace rt {

class Engine;
class Transform;

// What a value tween writes each step.
enum class TweenProperty : uint8_t {
    Custom,         // through the getter and setter it was made with
    Position,       // world
    LocalPosition,
    LocalScale,
    Euler,          // world, degrees
    LocalEuler,
    Rotation,       // world quaternion
    LocalRotation,
};

// How progress turns into a value.
enum class TweenShape : uint8_t {
    Line,   // start to end
    Punch,  // out from the start and back, `end` is the strength
    Jump,   // start to end with hops on top
};

// Everything the store keeps about one tween or sequence.
struct TweenNode {
    uint32_t generation = 1;
    bool used = false;
    bool isSequence = false;
    TweenProperty property = TweenProperty::Custom;
    TweenShape shape = TweenShape::Line;
    TweenValueKind valueKind = TweenValueKind::Vector;
    uint8_t axisMask = 0xF;  // which components of a position or scale are written

    bool hasTarget = false;
    Ref<Object> target;
    // The address the target index files this node under (kept after the target dies).
    const Object* indexedTarget = nullptr;
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    float jumpHeight = 0;
    int jumps = 1;
    float vibrato = 10;
    float elasticity = 1;

    float duration = 0;  // one loop
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Easing::DEFAULT_EASE;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    bool realTime = false;
    bool autoKill = true;
    bool paused = false;

    // Play state.
    bool started = false;   // start value read
    bool complete = false;
    bool dropped = false;   // inside a sequence, after its target died
    float delayElapsed = 0;
    float position = 0;     // within the current loop
    int completedLoops = 0;

    // Inside a sequence.
    int32_t parent = -1;

    // A sequence's items, ordered by start time.
    struct Item {
        float at = 0;
        int32_t node = -1;  // -1: a callback
        std::function<void()> callback;
    };
    std::vector<Item> items;
    float lastAt = 0;      // start of the item added last (for Join)
    float inner = -1;      // last rendered timeline position; -1 before the start

    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
};

// The tweens of one engine: a slot store with stable slots and handles checked by generation,
// stepped once per frame in the engine's tween phase. Created on first use for the current
// engine and dropped with it.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current engine's manager, created on demand; null without an engine.
    static TweenManager* Instance();
    // Without creating one.
    static TweenManager* Existing();
    // The manager a handle belongs to, if it still lives.
    static TweenManager* Of(const Tween& handle);

    // Advances every running tween; the engine's hook calls this with the frame's times.
    void Step(float scaledDelta, float unscaledDelta);

    Tween CreateValue(Object* target, TweenProperty property, TweenShape shape, TweenValueKind kind,
                      const glm::vec4& end, float duration);
    Tween CreateCustom(Object* target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                       TweenValueKind kind, const glm::vec4& end, float duration);
    Sequence CreateSequence(Object* target);

    // The node behind a handle, or null when it is gone.
    TweenNode* Resolve(const Tween& handle);
    const TweenNode* Resolve(const Tween& handle) const;
    uint32_t IndexOf(const Tween& handle) const { return handle.m_index; }

    // Operations behind the handles.
    void Kill(uint32_t index, bool complete);
    void Complete(uint32_t index);
    void Rewind(uint32_t index);
    void AddToSequence(uint32_t sequence, float at, const Tween& child, bool isJoin);
    void AddCallback(uint32_t sequence, float at, std::function<void()> callback);
    int KillAll(const Object* target, bool complete);
    int KillEverything(bool complete);
    bool IsTweening(const Object* target) const;
    // Nodes (tweens, sequences and their parts) filed under a target address.
    size_t IndexedCount(const Object* target) const;
    // Running top-level tweens and sequences.
    size_t ActiveCount() const;
    // Seconds of unscaled time until a tween next changes something: 0 while one plays, the rest of
    // the soonest delay while all wait, +inf with none (paused or complete ones never come due).
    double SecondsUntilDue() const;

private:
    struct RootEntry {
        uint32_t index;
        uint32_t generation;
    };

    uint32_t Allocate();
    void Free(uint32_t index);
    void IndexTarget(uint32_t index, Object* target);
    void UnindexTarget(uint32_t index);
    bool IsLive(uint32_t index, uint32_t generation) const {
        return index < m_nodes.size() && m_nodes[index].used && m_nodes[index].generation == generation;
    }
    Tween HandleOf(uint32_t index) const { return Tween(index, m_nodes[index].generation, m_serial); }
    bool TargetGone(const TweenNode& n) const { return n.hasTarget && !n.target; }

    void StepRoot(uint32_t index, float scaledDelta, float unscaledDelta);
    // Plays `dt` seconds forward, loop by loop; with `toEnd` it plays to the end whatever dt is.
    void Advance(uint32_t index, float dt, bool toEnd);
    void Capture(TweenNode& n);
    // Shows loop `loop` at `position` seconds into it.
    void Render(uint32_t index, int loop, float position);
    // Rewinds to the start of a loop so its items run again.
    void BeginLoop(uint32_t index, int loop);
    void Apply(TweenNode& n, float t);
    void Write(TweenNode& n, const glm::vec4& v);
    glm::vec4 Read(const TweenNode& n) const;
    void SequenceGoto(uint32_t index, float to);
    void ChildGoto(uint32_t index, float localTime);
    float FullLength(const TweenNode& n) const;
    // Runs a callback of a tween; answers whether the tween still lives afterwards.
    bool Fire(uint32_t index, uint32_t generation, const std::function<void()>& callback);
    void Flush();

    // Keeps killed slots intact while user code (callbacks, setters) may still be running in them.
    struct Busy {
        explicit Busy(TweenManager& m) : manager(m) { ++manager.m_depth; }
        ~Busy() {
            if (--manager.m_depth == 0) manager.Flush();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        TweenManager& manager;
    };

    Engine* m_engine;
    uint32_t m_serial;
    std::deque<TweenNode> m_nodes;  // a deque so slots stay put while callbacks create tweens
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_pendingFree;
    std::vector<RootEntry> m_roots;
    // Used nodes by target address, so killing or asking about one target does not scan them all.
    std::unordered_map<const Object*, std::vector<uint32_t>> m_byTarget;
    std::vector<uint32_t> m_scratch;
    int m_depth = 0;

    static inline TweenManager* s_current = nullptr;
    static inline uint32_t s_nextSerial = 1;
};

}  // namespace rt

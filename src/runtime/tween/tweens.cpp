/*
 * Turns each request into a tween in the current engine's manager and hands back a handle to it.
 * The transform functions pick a property, a shape and an axis mask and go through one shared
 * helper, while generic values arrive already packed into four floats with their getter and
 * setter. Settings the manager's create call doesn't take are written into the new node right
 * after creation. Creating a tween may bring the manager into being; killing and asking only use
 * one that exists.
 */
#include "runtime/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/debug_log.h"
#include "runtime/core/game_object.h"
#include "runtime/tween/tween_manager.h"

namespace rt {

namespace {

// Logs an error and gives null when there is no engine, so creating functions answer with an empty
// handle instead of failing.
TweenManager* Manager() {
    TweenManager* m = TweenManager::Instance();
    if (!m) DebugLog::Error("Tweens need a running engine.");
    return m;
}

// Zero is allowed. The finite test comes first, so NaN and infinity are turned into 0 just like
// -1, while 0.25 passes unchanged.
float CheckedDuration(float duration) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    DebugLog::Warning("A tween's duration must be zero or more seconds; using 0.");
    return 0;
}

// The target is the game object, not the transform, so tweens of all its transform properties
// share one target and can be killed or queried together.
Tween Make(Transform& t, TweenProperty property, TweenShape shape, TweenValueKind kind, const glm::vec4& end,
           float duration, uint8_t axisMask = 0xF) {
    TweenManager* m = Manager();
    if (!m) return {};
    Tween tween = m->CreateValue(&t.gameObject(), property, shape, kind, end, CheckedDuration(duration));
    m->Resolve(tween)->axisMask = axisMask;
    return tween;
}

Tween Line(Transform& t, TweenProperty property, const glm::vec3& end, float duration, uint8_t axisMask = 0xF) {
    return Make(t, property, TweenShape::Line, TweenValueKind::Vector, glm::vec4(end, 0.0f), duration, axisMask);
}

// The strength travels in the node's end value. With no engine the handle is empty, no manager is
// found for it, and the extra settings are skipped.
Tween Punch(Transform& t, TweenProperty property, const glm::vec3& strength, float duration, int vibrato,
            float elasticity) {
    Tween tween = Make(t, property, TweenShape::Punch, TweenValueKind::Vector, glm::vec4(strength, 0.0f), duration);
    if (TweenManager* m = TweenManager::Of(tween)) {
        TweenNode* n = m->Resolve(tween);
        // Out-of-range input is clamped quietly: a vibrato of -3 becomes 0 and an elasticity of
        // 1.5 becomes 1.
        n->vibrato = static_cast<float>(std::max(0, vibrato));
        n->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tween;
}

Tween JumpTo(Transform& t, TweenProperty property, const glm::vec3& end, float height, int jumps, float duration) {
    Tween tween = Make(t, property, TweenShape::Jump, TweenValueKind::Vector, glm::vec4(end, 0.0f), duration);
    if (TweenManager* m = TweenManager::Of(tween)) {
        TweenNode* n = m->Resolve(tween);
        n->jumpHeight = height;
        // At least one hop is kept, so 0 or -2 jumps still gives 1.
        n->jumps = std::max(1, jumps);
    }
    return tween;
}

// The order must match TweenValue<glm::quat>, whose Unpack takes w from the fourth float, although
// glm's constructor wants w first.
glm::vec4 Packed(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration) {
    return Line(t, TweenProperty::Position, end, duration);
}
Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return Line(t, TweenProperty::LocalPosition, end, duration);
}
Tween Tweens::MoveX(Transform& t, float end, float duration) {
    // The mask has one bit per component: 1 is x, 2 is y, 4 is z. The zeros in the other
    // components are fillers that the mask keeps from being written.
    return Line(t, TweenProperty::Position, glm::vec3(end, 0, 0), duration, 1);
}
Tween Tweens::MoveY(Transform& t, float end, float duration) {
    return Line(t, TweenProperty::Position, glm::vec3(0, end, 0), duration, 2);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    return Line(t, TweenProperty::LocalPosition, glm::vec3(end, 0, 0), duration, 1);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return Line(t, TweenProperty::LocalPosition, glm::vec3(0, end, 0), duration, 2);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return Line(t, TweenProperty::LocalPosition, glm::vec3(0, 0, end), duration, 4);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Line(t, TweenProperty::LocalScale, end, duration);
}
Tween Tweens::Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }

Tween Tweens::Rotate(Transform& t, const glm::vec3& degrees, float duration) {
    // Angles are packed as a plain vector, so going from 350 to 10 degrees turns back through 340
    // rather than forward 20. The quaternion variants take the shorter arc.
    return Line(t, TweenProperty::Euler, degrees, duration);
}
Tween Tweens::LocalRotate(Transform& t, const glm::vec3& degrees, float duration) {
    return Line(t, TweenProperty::LocalEuler, degrees, duration);
}
Tween Tweens::RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return Make(t, TweenProperty::Rotation, TweenShape::Line, TweenValueKind::Quaternion, Packed(end), duration);
}
Tween Tweens::LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return Make(t, TweenProperty::LocalRotation, TweenShape::Line, TweenValueKind::Quaternion, Packed(end), duration);
}

Tween Tweens::PunchPosition(Transform& t, const glm::vec3& strength, float duration, int vibrato, float elasticity) {
    // All three punches work on local properties, so the strength is measured in the parent's
    // space.
    return Punch(t, TweenProperty::LocalPosition, strength, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, const glm::vec3& strength, float duration, int vibrato, float elasticity) {
    return Punch(t, TweenProperty::LocalScale, strength, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& t, const glm::vec3& degrees, float duration, int vibrato, float elasticity) {
    return Punch(t, TweenProperty::LocalEuler, degrees, duration, vibrato, elasticity);
}

Tween Tweens::Jump(Transform& t, const glm::vec3& end, float height, int jumps, float duration) {
    return JumpTo(t, TweenProperty::Position, end, height, jumps, duration);
}
Tween Tweens::LocalJump(Transform& t, const glm::vec3& end, float height, int jumps, float duration) {
    return JumpTo(t, TweenProperty::LocalPosition, end, height, jumps, duration);
}

// The kind must agree with how the getter, setter and end are packed; To takes all of them from
// the same TweenValue.
Tween Tweens::ToPacked(Object* target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                       TweenValueKind kind, const glm::vec4& end, float duration) {
    TweenManager* m = Manager();
    if (!m) return {};
    return m->CreateCustom(target, std::move(get), std::move(set), kind, end, CheckedDuration(duration));
}

Sequence Tweens::NewSequence(Object* target) {
    TweenManager* m = Manager();
    return m ? m->CreateSequence(target) : Sequence();
}

int Tweens::KillAll(const Object* target, bool complete) {
    // Without a manager there are no tweens to kill, so the answer is 0, with no error logged and
    // no manager created.
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillAll(target, complete) : 0;
}
// Looks up the same game object that Make registers as the target.
int Tweens::KillAll(const Transform& t, bool complete) { return KillAll(&t.gameObject(), complete); }

int Tweens::KillEverything(bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->KillEverything(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsTweening(target);
}
bool Tweens::IsTweening(const Transform& t) { return IsTweening(&t.gameObject()); }

size_t Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->ActiveCount() : 0;
}

}  // namespace rt

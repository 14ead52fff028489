#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <type_traits>
#include <utility>

#include "runtime/tween/sequence.h"
#include "runtime/tween/tween.h"
#include "runtime/tween/tween_value.h"

namespace rt {

class Object;
class Transform;

// Making tweens. Every tween belongs to a target object and stops, without touching it, once the
// target is destroyed; transform tweens belong to the transform's game object. Unless told
// otherwise a tween eases out quadratically, plays once on scaled time and goes away at its end.
class Tweens {
public:
    // Position, world or local; the axis variants leave the other components free to change.
    static Tween Move(Transform& t, const glm::vec3& end, float duration);
    static Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
    static Tween MoveX(Transform& t, float end, float duration);
    static Tween MoveY(Transform& t, float end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    static Tween LocalMoveZ(Transform& t, float end, float duration);

    static Tween Scale(Transform& t, const glm::vec3& end, float duration);
    static Tween Scale(Transform& t, float end, float duration);

    // Rotation as Euler angles in degrees, each angle running straight from the current one (so
    // 0 to 270 turns three quarters), or as a quaternion along the shorter arc.
    static Tween Rotate(Transform& t, const glm::vec3& degrees, float duration);
    static Tween LocalRotate(Transform& t, const glm::vec3& degrees, float duration);
    static Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration);
    static Tween LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);

    // Out by `strength` and back with decaying swings, ending exactly where it began. `vibrato` is
    // swings per second; `elasticity` (0..1) how far the swings go past the start.
    static Tween PunchPosition(Transform& t, const glm::vec3& strength, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, const glm::vec3& strength, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, const glm::vec3& degrees, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    // To `end` in `jumps` hops of `height` (world or local y), landing exactly on `end`.
    static Tween Jump(Transform& t, const glm::vec3& end, float height, int jumps, float duration);
    static Tween LocalJump(Transform& t, const glm::vec3& end, float height, int jumps, float duration);

    // Any value of `target` reached through a getter and a setter: float, glm vectors, glm::quat
    // (shorter arc) or a colour with r, g, b, a. The getter is read once, when the tween starts.
    template <class T, class Getter, class Setter>
    static Tween To(Object* target, Getter getter, Setter setter, const T& end, float duration) {
        using V = TweenValue<T>;
        return ToPacked(
            target, [g = std::move(getter)]() -> glm::vec4 { return V::Pack(static_cast<T>(g())); },
            [s = std::move(setter)](const glm::vec4& v) { s(V::Unpack(v)); }, V::KIND, V::Pack(end), duration);
    }

    // A sequence; with a target it belongs to that object like any tween.
    static Sequence NewSequence(Object* target = nullptr);

    // Kills every tween of the target (completing them first when asked) and stops the parts of
    // sequences that move it. Answers how many were stopped.
    static int KillAll(const Object* target, bool complete = false);
    static int KillAll(const Transform& t, bool complete = false);
    static int KillEverything(bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform& t);
    // Top-level tweens and sequences of the current engine.
    static size_t ActiveCount();

private:
    static Tween ToPacked(Object* target, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                          TweenValueKind kind, const glm::vec4& end, float duration);
};

}  // namespace rt

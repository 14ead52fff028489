#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/core/log.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/game_object.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Tween {

// Easing shapes of the framework's own tweeners (not the runtime tween library's curves).
enum class Type { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
enum class LoopStyle { Once = 0, Loop = 1, PingPong = 2 };
enum class PlayDirection { Reverse = -1, Toggle = 0, Forward = 1 };

using finishedCallback = std::function<void()>;

// A key of the stored animation curve: time, value and the two tangents.
struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    RT_REFLECT(CurveKey);
};

// Drives one property of its object from a start to an end value: timing, easing and direction
// live here, subclasses only map the eased factor 0..1 onto their property.
class Tweener : public rt::Behaviour {
public:
    RT_COMPONENT(Tweener);

    // Settings, set on the object.
    bool m_playAtStart = false;
    Type m_easeType = Type::Linear;
    LoopStyle m_loopStyle = LoopStyle::Once;
    std::vector<CurveKey> m_animationCurve = DefaultCurve();  // kept, not applied
    bool m_useFixedUpdate = false;
    bool m_ignoreTimeScale = true;
    float m_delay = 0;
    float m_duration = 1;
    bool m_steeperCurves = false;
    int m_tweenGroup = 0;
    bool m_ignoreDelayAtReverse = false;

    rt::Transform* CachedTransform() { return &transform(); }
    float AmountPerDelta();
    float TweenFactor() const { return m_factor; }
    void SetTweenFactor(float factor);
    PlayDirection direction() { return AmountPerDelta() < 0 ? PlayDirection::Reverse : PlayDirection::Forward; }
    bool Started() const { return m_started; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    virtual void Play(bool forward);
    void ResetToBeginning();
    void Toggle();
    void Sample(float factor, bool isFinished);

    // Callbacks cannot be compared, so removing one takes the id adding it answered.
    int AddOnFinished(finishedCallback callback);
    void RemoveOnFinished(int id);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The eased value of a raw factor (clamped to 0..1).
    static float Ease(Type type, bool steeperCurves, float factor);
    static float Bounce(float v);
    static std::vector<CurveKey> DefaultCurve() { return {{0, 0, 0, 1}, {1, 1, 1, 0}}; }

    // The T on `go` (of group 0), or a new one, reset to run once for `duration` after `delay`
    // and enabled.
    template <class T>
    static T* Begin(rt::GameObject* go, float duration, float delay) {
        if (!go) return nullptr;
        T* comp = go->GetComponent<T>();
        if (comp && comp->m_tweenGroup != 0) {
            comp = nullptr;
            for (T* t : go->GetComponents<T>())
                if (t->m_tweenGroup == 0) {
                    comp = t;
                    break;
                }
        }
        if (!comp) comp = go->AddComponent<T>();
        if (!comp) {
            Log::Error("Unable to add " + rt::TypeRegistry::NameOf(typeid(T)) + " to " + go->Name());
            return nullptr;
        }
        comp->BeginReset(duration, delay);
        return comp;
    }

protected:
    Tweener() = default;

    virtual void OnFinish();
    virtual bool IsFinish() { return true; }
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Used by the subclasses' Begin variants: a zero duration ends at once.
    void FinishAtOnceIfInstant(float duration);

private:
    void BeginReset(float duration, float delay);
    // One step; `force` runs it even when this clock reading has been stepped already.
    void DoUpdate(bool force);

    bool m_started = false;
    float m_startTime = 0;
    float m_curDuration = 0;
    float m_amountPerDelta = 1000;
    float m_factor = 0;
    double m_lastStepClock = -1;
    std::vector<std::pair<int, finishedCallback>> m_onFinished;
    int m_nextCallbackId = 1;
};

}  // namespace Kestu::Tween

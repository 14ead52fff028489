/*
 * Drives a tween by stepping a progress factor between 0 and 1, easing it and handing the result
 * to OnUpdate of the derived class. m_amountPerDelta is the signed progress per second; its sign
 * is the direction of play. Start, Update, FixedUpdate and Play all go through DoUpdate, which
 * handles delay, looping and the finish. m_started marks whether the start time has been fixed,
 * and clearing it makes the next step count the delay afresh.
 */
#include "framework/tween/tweener.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/time.h"
#include "runtime/core/wake.h"

namespace Kestu::Tween {

namespace {
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;
bool NearlyZero(float v) { return std::fabs(v) < 1e-6f; }
}  // namespace

float Tweener::Bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.90909f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

float Tweener::Ease(Type type, bool steeperCurves, float factor) {
    float v = std::clamp(factor, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear: return v;
        case Type::EaseIn:
            if (steeperCurves) return v * v;
            return 1.0f - std::sin(HALF_PI * (1.0f - v));
        case Type::EaseOut:
            if (steeperCurves) return 1.0f - (1.0f - v) * (1.0f - v);
            return std::sin(HALF_PI * v);
        case Type::EaseInOut:
            if (steeperCurves) {
                // Mirrors one curve about the middle: v = 0.25 gives w = -0.5, a = 0.5 and a
                // result of 0.125; v = 0.75 gives 0.875.
                float w = v * 2.0f - 1.0f;
                float sign = w < 0 ? -1.0f : 1.0f;
                float a = 1.0f - std::fabs(w);
                return sign * (1.0f - a * a) * 0.5f + 0.5f;
            }
            return v - std::sin(v * TWO_PI) / TWO_PI;
        // The rebounds of this type come near factor 1; BounceOut is its mirror image, with them
        // near 0.
        case Type::BounceIn: return Bounce(v);
        case Type::BounceOut: return 1.0f - Bounce(1.0f - v);
    }
    return v;
}

float Tweener::AmountPerDelta() {
    if (NearlyZero(m_duration)) return 1000.0f;
    // m_duration can be changed directly, so the speed is recomputed when it differs from the
    // cached one, keeping the direction. A duration of 0.5 gives 2 per second, or -2 in reverse.
    if (m_curDuration != m_duration) {
        m_curDuration = m_duration;
        const float sign = m_amountPerDelta < 0 ? -1.0f : 1.0f;
        m_amountPerDelta = std::fabs(1.0f / m_duration) * sign;
    }
    return m_amountPerDelta;
}

void Tweener::SetTweenFactor(float factor) { m_factor = std::clamp(factor, 0.0f, 1.0f); }

void Tweener::Play(bool forward) {
    // The direction is settled before ResetToBeginning, which uses the sign to choose the end to
    // start from.
    m_amountPerDelta = std::fabs(AmountPerDelta());
    if (!forward) m_amountPerDelta = -m_amountPerDelta;
    ResetToBeginning();
    if (!Enabled()) {
        SetEnabled(true);
        m_started = false;
    }
    // Forced, because an earlier step in this frame would otherwise make DoUpdate return at once.
    DoUpdate(true);
}

void Tweener::ResetToBeginning() {
    m_started = false;
    m_factor = AmountPerDelta() < 0 ? 1.0f : 0.0f;
    // Applies the starting value immediately, so the object shows it during the delay too.
    Sample(m_factor, false);
}

void Tweener::Toggle() {
    // The factor is kept, so play turns round from where it stands; at exactly 0 it goes forward.
    if (m_factor > 0) m_amountPerDelta = -AmountPerDelta();
    else m_amountPerDelta = std::fabs(AmountPerDelta());
    SetEnabled(true);
}

void Tweener::Sample(float factor, bool isFinished) { OnUpdate(Ease(m_easeType, m_steeperCurves, factor), isFinished); }

int Tweener::AddOnFinished(finishedCallback callback) {
    // An empty callback is not stored and gets 0 instead of an id.
    if (!callback) return 0;
    const int id = m_nextCallbackId++;
    m_onFinished.emplace_back(id, std::move(callback));
    return id;
}

void Tweener::RemoveOnFinished(int id) {
    std::erase_if(m_onFinished, [id](const auto& entry) { return entry.first == id; });
}

void Tweener::OnFinish() {
    // A callback may add or remove callbacks, or start this tweener again.
    auto callbacks = m_onFinished;
    rt::Ref<Tweener> self(this);
    for (auto& [id, cb] : callbacks) {
        // A callback may destroy the tweener; the remaining ones are then dropped.
        if (!self) return;
        cb();
    }
}

void Tweener::Awake() { SetEnabled(m_playAtStart); }

void Tweener::Start() { DoUpdate(false); }

void Tweener::Update() {
    if (!m_useFixedUpdate) DoUpdate(false);
}

void Tweener::FixedUpdate() {
    if (m_useFixedUpdate) DoUpdate(false);
}

// Enabling again counts the delay anew but resumes from the kept factor.
void Tweener::OnDisable() { m_started = false; }

void Tweener::BeginReset(float duration, float delay) {
    m_started = false;
    m_factor = 0;
    m_delay = delay;
    m_duration = duration;
    // Kept equal to m_duration so that AmountPerDelta does not recompute the speed set next.
    m_curDuration = duration;
    m_amountPerDelta = duration > 0 ? std::fabs(1.0f / duration) : 1000.0f;
    m_loopStyle = LoopStyle::Once;
    m_animationCurve = DefaultCurve();
    SetEnabled(true);
}

// Call this only once the end values are set, because the sample reads them. The finish callbacks
// are not run on this path.
void Tweener::FinishAtOnceIfInstant(float duration) {
    if (duration > 0) return;
    Sample(1.0f, true);
    SetEnabled(false);
}

void Tweener::DoUpdate(bool force) {
    // Playing (a finished tweener disables itself): keep the frames coming.
    rt::Wake::NextFrame();
    // Fixed updates stay on the scaled clock even when m_ignoreTimeScale is set.
    const bool unscaled = m_ignoreTimeScale && !m_useFixedUpdate;
    const double clock = unscaled ? rt::Time::UnscaledTimeAsDouble() : rt::Time::TimeAsDouble();
    // Play, the start handler and the frame may all step in one frame: the time of a frame is
    // stepped once, or a tween started mid-frame would run ahead.
    if (!force && m_started && clock == m_lastStepClock) return;
    m_lastStepClock = clock;
    const float now = static_cast<float>(clock);
    float delta = unscaled ? rt::Time::UnscaledDeltaTime() : rt::Time::DeltaTime();
    if (!m_started) {
        m_started = true;
        const bool skipDelay = m_amountPerDelta < 0 && m_ignoreDelayAtReverse;
        m_startTime = now + (skipDelay ? 0.0f : m_delay);
        // The time of this frame passed before the tween began, so the first step adds no
        // progress.
        delta = 0;
    }
    if (now < m_startTime) return;

    m_factor += NearlyZero(m_duration) ? 1.0f : AmountPerDelta() * delta;

    if (m_loopStyle == LoopStyle::Loop) {
        // Keeps the overshoot: 1.25 continues at 0.25.
        if (m_factor > 1.0f) m_factor -= std::floor(m_factor);
    } else if (m_loopStyle == LoopStyle::PingPong) {
        if (m_factor > 1.0f) {
            // Reflects the overshoot and turns round: 1.25 becomes 0.75 going down, and below,
            // -0.25 becomes 0.25 going up.
            m_factor = 1.0f - (m_factor - std::floor(m_factor));
            m_amountPerDelta = -m_amountPerDelta;
        } else if (m_factor < 0.0f) {
            m_factor = -m_factor;
            m_factor -= std::floor(m_factor);
            m_amountPerDelta = -m_amountPerDelta;
        }
    }

    // The bounds are strict: a factor of exactly 1 is sampled as unfinished, and the next step
    // ends the tween.
    if (m_loopStyle == LoopStyle::Once && (NearlyZero(m_duration) || m_factor > 1.0f || m_factor < 0.0f)) {
        m_factor = std::clamp(m_factor, 0.0f, 1.0f);
        Sample(m_factor, true);
        // Disabled before the callbacks run, so one that plays this tweener again leaves it
        // enabled.
        SetEnabled(false);
        OnFinish();
    } else {
        Sample(m_factor, false);
    }
}

}  // namespace Kestu::Tween

RT_REGISTER_ENUM(Kestu::Tween::Type, "Kestu.Tween.Type") {
    type.Value("Linear", Kestu::Tween::Type::Linear)
        .Value("EaseIn", Kestu::Tween::Type::EaseIn)
        .Value("EaseOut", Kestu::Tween::Type::EaseOut)
        .Value("EaseInOut", Kestu::Tween::Type::EaseInOut)
        .Value("BounceIn", Kestu::Tween::Type::BounceIn)
        .Value("BounceOut", Kestu::Tween::Type::BounceOut);
}

RT_REGISTER_ENUM(Kestu::Tween::LoopStyle, "Kestu.Tween.LoopStyle") {
    type.Value("Once", Kestu::Tween::LoopStyle::Once)
        .Value("Loop", Kestu::Tween::LoopStyle::Loop)
        .Value("PingPong", Kestu::Tween::LoopStyle::PingPong);
}

RT_REGISTER_TYPE(Kestu::Tween::CurveKey, "Kestu.Tween.CurveKey") {
    type.Field("time", &Kestu::Tween::CurveKey::time);
    type.Field("value", &Kestu::Tween::CurveKey::value);
    type.Field("inTangent", &Kestu::Tween::CurveKey::inTangent);
    type.Field("outTangent", &Kestu::Tween::CurveKey::outTangent);
}

// Describes the settings only; progress, direction and callbacks are runtime state and are not
// listed.
RT_REGISTER_TYPE(Kestu::Tween::Tweener, "Kestu.Tween.Tweener") {
    using T = Kestu::Tween::Tweener;
    type.Field("m_playAtStart", &T::m_playAtStart);
    type.Field("m_easeType", &T::m_easeType);
    type.Field("m_loopStyle", &T::m_loopStyle);
    type.Field("m_animationCurve", &T::m_animationCurve);
    type.Field("m_useFixedUpdate", &T::m_useFixedUpdate);
    type.Field("m_ignoreTimeScale", &T::m_ignoreTimeScale);
    type.Field("m_delay", &T::m_delay);
    type.Field("m_duration", &T::m_duration);
    type.Field("m_steeperCurves", &T::m_steeperCurves);
    type.Field("m_tweenGroup", &T::m_tweenGroup);
    type.Field("m_ignoreDelayAtReverse", &T::m_ignoreDelayAtReverse);
    type.Operation("PlayForward", &T::PlayForward);
    type.Operation("PlayReverse", &T::PlayReverse);
    type.Operation("Toggle", &T::Toggle);
    type.Operation("ResetToBeginning", &T::ResetToBeginning);
}

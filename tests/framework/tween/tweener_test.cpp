/*
 * Drives tweeners frame by frame through the harness and checks the factor they reach, their
 * direction, their callbacks and what the concrete subclasses do to a transform or an alpha value.
 * Most tests use a probe component that records what the base class passes to OnUpdate. Settings
 * are written before a Play call, because playing already makes a first step before any frame
 * runs. The expected numbers follow from the duration, the delay and the sum of the frame times.
 */
#include "framework/tween/tweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/tween/alpha_tweener.h"
#include "framework/tween/position_tweener.h"
#include "framework/tween/rotation_tweener.h"
#include "framework/tween/scale_tweener.h"
#include "framework/tween/transform_tweener.h"
#include "runtime/core/time.h"
#include "support/harness.h"

using Kestu::Tween::LoopStyle;
using Kestu::Tween::PlayDirection;
using Kestu::Tween::Tweener;
using Kestu::Tween::Type;
using testing_support::Harness;

namespace {

// Records what the base class hands to its subclass.
class Probe : public Tweener {
public:
    struct Sample {
        float value;
        bool finished;
    };
    std::vector<Sample> samples;
    // Returns -1 before the first sample, a value outside the expected factors of 0 to 1, so a
    // tween that never updated can't pass by accident.
    float Last() const { return samples.empty() ? -1.0f : samples.back().value; }

protected:
    void OnUpdate(float factor, bool isFinished) override { samples.push_back({factor, isFinished}); }
};

// Members are initialized in the order written, so the harness exists before the object and its
// probe are created. The fixture holds both by plain pointer.
struct TweenerTest : ::testing::Test {
    Harness h;
    rt::GameObject* go = rt::GameObject::Create("Tweened");
    Probe* probe = go->AddComponent<Probe>();
};

}  // namespace

TEST(TweenerEase, ShapesFollowTheirOwnFormulas) {
    struct Case {
        Type type;
        bool steeper;
        float v;
        float expected;
    };
    // The constants 0.78539816 and 6.2831855 are a quarter of pi and two pi. The steeper
    // expectations fit squares: 0.5 squared is 0.25 for EaseIn, and EaseInOut at 0.75 gives 1 - 2
    // * 0.25 * 0.25 = 0.875. BounceOut mirrors BounceIn, as 1 minus the bounce at 1 - v.
    const Case cases[] = {
        {Type::Linear, false, 0.3f, 0.3f},
        {Type::Linear, false, 1.5f, 1.0f},
        {Type::Linear, false, -0.2f, 0.0f},
        {Type::EaseIn, false, 0.5f, 1.0f - std::sin(0.78539816f)},
        {Type::EaseIn, true, 0.5f, 0.25f},
        {Type::EaseOut, false, 0.5f, std::sin(0.78539816f)},
        {Type::EaseOut, true, 0.5f, 0.75f},
        {Type::EaseInOut, false, 0.25f, 0.25f - 1.0f / 6.2831855f},
        {Type::EaseInOut, false, 0.5f, 0.5f},
        {Type::EaseInOut, true, 0.25f, 0.125f},
        {Type::EaseInOut, true, 0.75f, 0.875f},
        // The first segment of the bounce uses 7.5685, the others 7.5625.
        {Type::BounceIn, false, 0.2f, 7.5685f * 0.04f},
        {Type::BounceIn, false, 0.5f, 7.5625f * 0.045454f * 0.045454f + 0.75f},
        {Type::BounceIn, false, 0.8f, 7.5625f * 0.018181f * 0.018181f + 0.9375f},
        {Type::BounceIn, false, 0.95f, 7.5625f * 0.0045454f * 0.0045454f + 0.984375f},
        {Type::BounceOut, false, 1.0f, 1.0f},
        {Type::BounceOut, false, 0.0f, 0.0f},
        {Type::BounceOut, false, 0.5f, 1.0f - (7.5625f * 0.045454f * 0.045454f + 0.75f)},
    };
    // The tolerance is tight enough to tell the two bounce factors apart: at 0.2 they differ by
    // 0.006 * 0.04 = 0.00024.
    for (const Case& c : cases)
        EXPECT_NEAR(Tweener::Ease(c.type, c.steeper, c.v), c.expected, 2e-5f)
            << "type " << static_cast<int>(c.type) << " steeper " << c.steeper << " at " << c.v;
}

TEST_F(TweenerTest, DefaultsRunOnceLinearlyOnRealTime) {
    EXPECT_TRUE(probe->m_ignoreTimeScale);
    EXPECT_EQ(probe->m_easeType, Type::Linear);
    EXPECT_EQ(probe->m_loopStyle, LoopStyle::Once);
    EXPECT_FALSE(probe->Enabled());  // not playing at start
}

TEST_F(TweenerTest, DelayedOnceTweenStartsAtZeroAndEndsExactlyAtOne) {
    probe->m_duration = 2;
    probe->m_delay = 0.5f;
    int finished = 0;
    probe->AddOnFinished([&] { ++finished; });
    probe->PlayForward();
    ASSERT_FALSE(probe->samples.empty());
    EXPECT_EQ(probe->Last(), 0.0f);
    h.Step(9, 0.05f);  // 0.45 s: still waiting
    for (auto& s : probe->samples) EXPECT_EQ(s.value, 0.0f);
    // Brings the total to 0.65 s, which is past the 0.5 s delay, so the factor must have left
    // zero.
    h.Step(4, 0.05f);
    EXPECT_GT(probe->Last(), 0.0f);
    // The total is now 2.85 s, beyond the 2.5 s that delay and duration need together.
    h.StepSeconds(2.2f, 0.05f);
    ASSERT_TRUE(probe->samples.back().finished);
    EXPECT_EQ(probe->Last(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(probe->Enabled());
    // Counts the finished flags over the whole run, so an end reported twice would show up even
    // though the last sample looks right.
    int finishedSamples = 0;
    for (auto& s : probe->samples) finishedSamples += s.finished;
    EXPECT_EQ(finishedSamples, 1);
}

TEST_F(TweenerTest, StartedBetweenFramesAdvancesOneFrameOnTheFirstFrame) {
    // Play, the start handler and the frame each step; the first frame's time counts once.
    probe->m_duration = 1;
    // The factor must be 0.1 after one frame of 0.1 s and not 0.2, which a second count of the
    // same time would give.
    probe->PlayForward();
    h.Step(1, 0.1f);
    EXPECT_NEAR(probe->TweenFactor(), 0.1f, 1e-5f);
    h.Step(1, 0.1f);
    EXPECT_NEAR(probe->TweenFactor(), 0.2f, 1e-5f);
}

TEST_F(TweenerTest, ZeroDurationFinishesOnTheFirstStep) {
    probe->m_duration = 0;
    int finished = 0;
    probe->AddOnFinished([&] { ++finished; });
    // No frame is stepped in this test: the end value, the callback and the disabling all happen
    // inside PlayForward, so callbacks must be added before it.
    probe->PlayForward();
    EXPECT_EQ(probe->Last(), 1.0f);
    EXPECT_TRUE(probe->samples.back().finished);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(probe->Enabled());
}

TEST_F(TweenerTest, LoopsWrapAndPingPongTurnsAround) {
    struct Case {
        LoopStyle loop;
        float startFactor;
        bool reverse;
        float dt;  // a 0.25 s tween moves 4 per second
        float factor;
        PlayDirection direction;
    };
    // A step of 0.075 s moves 0.3, so 0.9 becomes 1.2: PingPong folds that back to 0.8 and turns
    // round, while Loop wraps it to 0.2. Going backwards, 0.1 - 0.4 = -0.3 folds to 0.3 and the
    // direction becomes Forward.
    const Case cases[] = {
        {LoopStyle::PingPong, 0.9f, false, 0.075f, 0.8f, PlayDirection::Reverse},
        {LoopStyle::PingPong, 0.2f, true, 0.025f, 0.1f, PlayDirection::Reverse},
        {LoopStyle::PingPong, 0.1f, true, 0.1f, 0.3f, PlayDirection::Forward},
        {LoopStyle::Loop, 0.9f, false, 0.075f, 0.2f, PlayDirection::Forward},
    };
    for (const Case& c : cases) {
        probe->m_duration = 0.25f;
        probe->m_loopStyle = c.loop;
        probe->Play(!c.reverse);
        h.Step(1, 0.01f);  // the start handler's step
        // Set only after the first frame, so the start handler's step can't shift the chosen
        // starting factor.
        probe->SetTweenFactor(c.startFactor);
        h.Step(1, c.dt);
        EXPECT_NEAR(probe->TweenFactor(), c.factor, 1e-4f) << static_cast<int>(c.loop) << " from " << c.startFactor;
        EXPECT_EQ(probe->direction(), c.direction);
        EXPECT_TRUE(probe->Enabled());
    }
}

TEST_F(TweenerTest, ReverseStartsAtOneAndMaySkipTheDelay) {
    for (bool skip : {false, true}) {
        probe->m_duration = 1;
        probe->m_delay = 0.5f;
        probe->m_ignoreDelayAtReverse = skip;
        // Cleared for each pass so that front() is the first sample of this run. The second pass
        // follows a tween that ended at 0, and it must still begin at 1.
        probe->samples.clear();
        probe->PlayReverse();
        EXPECT_EQ(probe->samples.front().value, 1.0f);
        // After 0.2 s the skipping tween has gone from 1 to 0.8, while the other is still inside
        // its 0.5 s delay.
        h.Step(2, 0.1f);
        if (skip) EXPECT_NEAR(probe->TweenFactor(), 0.8f, 1e-5f);
        else EXPECT_EQ(probe->TweenFactor(), 1.0f);
        // The total of 1.8 s covers the longer case of 0.5 s delay plus 1 s duration.
        h.StepSeconds(1.6f, 0.1f);
        EXPECT_EQ(probe->Last(), 0.0f);
        EXPECT_FALSE(probe->Enabled());
    }
}

TEST_F(TweenerTest, TimeScaleZeroStopsOnlyScaledTweeners) {
    struct Case {
        bool ignoreTimeScale;
        bool fixed;
        bool moves;
    };
    // Only the tweener that ignores the time scale and runs in the normal update keeps moving.
    // With fixed updates a time scale of zero stops it even when it is told to ignore the scale.
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        rt::Time::SetTimeScale(1);
        probe->m_ignoreTimeScale = c.ignoreTimeScale;
        probe->m_useFixedUpdate = c.fixed;
        probe->m_duration = 1;
        probe->PlayForward();
        h.Step(1, 0.05f);
        // Measured after one frame at normal speed, so the check sees only the five frozen frames,
        // worth 5 * 0.05 = 0.25 on real time.
        const float before = probe->TweenFactor();
        rt::Time::SetTimeScale(0);
        h.Step(5, 0.05f);
        if (c.moves) EXPECT_NEAR(probe->TweenFactor() - before, 0.25f, 1e-4f);
        else EXPECT_EQ(probe->TweenFactor(), before) << c.ignoreTimeScale << c.fixed;
    }
}

TEST_F(TweenerTest, DisablingRestoresTheDelayAndToggleTurnsBack) {
    probe->m_duration = 1;
    probe->m_delay = 0.3f;
    probe->PlayForward();
    h.StepSeconds(0.5f, 0.1f);
    const float reached = probe->TweenFactor();
    EXPECT_GT(reached, 0.0f);
    // Disabling clears the started state but keeps the factor. After enabling, 0.2 s pass within
    // the renewed 0.3 s delay, so the factor must still equal the value reached before.
    probe->SetEnabled(false);
    EXPECT_FALSE(probe->Started());
    probe->SetEnabled(true);
    h.Step(2, 0.1f);  // waiting out the delay again
    EXPECT_EQ(probe->TweenFactor(), reached);
    probe->Toggle();
    EXPECT_EQ(probe->direction(), PlayDirection::Reverse);
}

TEST_F(TweenerTest, CallbacksRemovedByIdAndSafeToRestartFrom) {
    probe->m_duration = 0.1f;
    int a = 0, b = 0;
    const int idA = probe->AddOnFinished([&] { ++a; });
    probe->AddOnFinished([&] {
        // Restarts only on the first call, otherwise the tween would go on for ever. The restart
        // must survive the disabling that normally comes with the end of a run.
        if (++b == 1) probe->PlayForward();  // runs again from its own callback
    });
    probe->PlayForward();
    h.StepSeconds(0.3f);
    // Callbacks stay registered between runs: the first run and the restarted one each call both,
    // and after idA is removed the third run raises only b.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    probe->RemoveOnFinished(idA);
    probe->PlayForward();
    h.StepSeconds(0.2f);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
}

TEST_F(TweenerTest, BeginReusesGroupZeroAndEndsAtOnceWithoutDuration) {
    auto* first = Kestu::Tween::ScaleTweener::Begin(go, 1, glm::vec3(2));
    EXPECT_EQ(Kestu::Tween::ScaleTweener::Begin(go, 1, glm::vec3(3)), first);
    // Begin reuses a tweener of group 0 on the same object. Moving this one to group 1 hides it,
    // so the next Begin has to add a new component.
    first->m_tweenGroup = 1;
    auto* second = Kestu::Tween::ScaleTweener::Begin(go, 0, glm::vec3(4));
    EXPECT_NE(second, first);
    // With a duration of 0 the target scale is applied inside Begin, before any frame, while the
    // tweener in group 1 stays enabled.
    EXPECT_EQ(go->transform().LocalScale(), glm::vec3(4));
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(first->Enabled());
}

namespace {
// A minimal alpha target on the tweened object. It starts at 0.2, so the test can tell a start
// value read from the target from a default of 0 or 1.
class Faded : public rt::Component, public Kestu::Tween::IAlphaTarget {
public:
    float alpha = 0.2f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};
}  // namespace

TEST_F(TweenerTest, SubclassesMapTheEasedFactor) {
    auto* parent = rt::GameObject::Create("Parent");
    // The offset parent makes local and world positions differ, which matters for the world-space
    // move at the end.
    parent->transform().SetPosition({10, 0, 0});
    auto* child = rt::GameObject::Create("Child", &parent->transform());

    auto* local = Kestu::Tween::PositionTweener::Begin(child, 1, {2, 0, 0});
    auto* faded = child->AddComponent<Faded>();
    auto* alpha = Kestu::Tween::AlphaTweener::Begin(child, 1, 1.0f);
    auto* rot = child->AddComponent<Kestu::Tween::RotationTweener>();
    rot->m_toEulerAngle = {0, 0, 360};
    rot->m_duration = 1;
    rot->PlayForward();
    // Begin fixes the start on the first frame and counts time from there; Play fixed it at once.
    h.StepSeconds(0.55f, 0.05f);
    // Of the 0.55 s, 0.5 s count for the tweens started with Begin: the position is halfway from 0
    // to 2, and the alpha is 0.2 + 0.8 * 0.5 = 0.6. The rotation was started with Play and has the
    // full 0.55.
    EXPECT_NEAR(child->transform().LocalPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(faded->alpha, 0.6f, 1e-4f);
    const glm::quat turned = glm::angleAxis(glm::radians(0.55f * 360.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::fabs(glm::dot(child->transform().LocalRotation(), turned)), 1.0f, 1e-4f);
    EXPECT_EQ(alpha->from, 0.2f);

    // The same orientation at both ends: a spherical turn does not move at all.
    rot->m_isQuaternionLerp = true;
    rot->PlayForward();
    h.StepSeconds(0.5f, 0.05f);
    EXPECT_NEAR(glm::dot(child->transform().LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-4f);

    // In world space the child has to end at (0, 5, 0) even though its parent stands at x = 10, so
    // its local x becomes -10.
    local->m_worldSpace = true;
    local->MoveTo({0, 5, 0}, 0.2f);
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_NEAR(glm::distance(child->transform().Position(), glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
}

TEST_F(TweenerTest, TransformTweenerLandsOnItsTargetAndMayJoinIt) {
    auto* target = rt::GameObject::Create("Slot");
    target->transform().SetPosition({4, 2, 0});
    target->transform().SetLocalScale(glm::vec3(0.5f));
    auto* t = Kestu::Tween::TransformTweener::Begin(go, 0.5f, target, true);
    h.StepSeconds(0.3f, 0.05f);  // the first frame fixes the start
    // The first 0.05 s frame is not counted, which leaves 0.25 s of 0.5 s: half of the way to x =
    // 4.
    EXPECT_NEAR(go->transform().Position().x, 2.0f, 1e-4f);
    // Joining the target waits until the tween has finished, so halfway there is still no parent.
    EXPECT_EQ(go->transform().Parent(), nullptr);
    h.StepSeconds(0.5f, 0.05f);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(go->transform().Parent(), &target->transform());
    EXPECT_NEAR(glm::distance(go->transform().Position(), glm::vec3(4, 2, 0)), 0.0f, 1e-4f);
    // LossyScale is the scale in the world. It must stay 0.5 after the object joins a parent that
    // is itself scaled by 0.5, so the two must not multiply to 0.25.
    EXPECT_NEAR(go->transform().LossyScale().x, 0.5f, 1e-4f);

    // Without a target nothing moves.
    auto* other = rt::GameObject::Create("Loose");
    // A null target is accepted: the tween runs out its 0.2 s and disables itself, with the object
    // left where it was.
    auto* loose = Kestu::Tween::TransformTweener::Begin(other, 0.2f, nullptr);
    h.StepSeconds(0.3f, 0.05f);
    EXPECT_FALSE(loose->Enabled());
    EXPECT_EQ(other->transform().Position(), glm::vec3(0));
}

#include "runtime/tween/tweens.h"
#include "runtime/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "runtime/core/behaviour.h"
#include "runtime/core/time.h"
#include "support/harness.h"
#include "support/log_capture.h"

using rt::Ease;
using rt::GameObject;
using rt::LoopType;
using rt::Tween;
using rt::Tweens;
using testing_support::Harness;

namespace {

// Binary fractions keep the arithmetic exact, so hand-over of leftover time shows to the last bit.
constexpr float STEP = 0.09375f;  // 3/32 s

struct Tweening : ::testing::Test {
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float X(GameObject* go) const { return go->transform().LocalPosition().x; }
};

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

class Holder : public rt::Behaviour {
public:
    float value = 0;
};

}  // namespace

TEST_F(Tweening, FirstStepIsTheNextTweenPhaseWithItsWholeFrame) {
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    EXPECT_EQ(X(a), 0.0f);  // nothing moves until the tween phase
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.25f);
    h.Step(3, STEP);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);  // killed at its end
}

TEST_F(Tweening, DefaultEaseIsQuadraticOut) {
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f);
    h.Step(1, STEP);
    EXPECT_FLOAT_EQ(X(a), rt::Easing::Evaluate(Ease::OutQuad, 0.25f));
}

TEST_F(Tweening, TweenMadeInACallbackWaitsForTheNextFrame) {
    Tweens::LocalMoveX(a->transform(), 1.0f, STEP).SetEase(Ease::Linear).OnComplete([&] {
        Tweens::LocalMoveX(b->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    });
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(X(b), 0.0f);
    h.Step(1, STEP);
    EXPECT_EQ(X(b), 0.25f);
}

TEST_F(Tweening, DelayCountsFirstAndStartIsReadWhenItEnds) {
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.125f);
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.0f);
    a->transform().SetLocalPosition({5.0f, 0, 0});  // moved during the delay: the tween starts here
    h.Step(1, STEP);                                // 0.1875 s: 0.0625 s past the delay
    EXPECT_EQ(X(a), 4.0f);
}

TEST_F(Tweening, LoopsHandLeftoverTimeOn) {
    Tween restart = Tweens::LocalMoveX(a->transform(), 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3);
    Tween yoyo = Tweens::LocalMoveX(b->transform(), 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    int steps = 0;
    restart.OnStepComplete([&] { ++steps; });
    h.Step(3, STEP);  // 0.28125 s: 0.03125 s into the second loop
    EXPECT_EQ(X(a), 0.125f);
    EXPECT_EQ(X(b), 0.875f);  // on its way back
    EXPECT_EQ(restart.CompletedLoops(), 1);
    EXPECT_EQ(steps, 1);
    h.Step(3, STEP);  // 0.5625 s: the yoyo is home
    EXPECT_EQ(X(b), 0.0f);
    EXPECT_FALSE(yoyo.IsActive());
    EXPECT_EQ(X(a), 0.25f);
    h.Step(3, STEP);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(restart.IsActive());
}

TEST_F(Tweening, ManyShortLoopsDoNotDrift) {
    // 10 loops of 0.11 s end after 1.1 s; rounding each loop up to a whole frame would need 70 frames.
    bool done = false;
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.11f).SetLoops(10).OnComplete([&] { done = true; });
    h.Step(65);
    EXPECT_FALSE(done);
    h.Step(2);
    EXPECT_TRUE(done);
}

TEST_F(Tweening, RealTimeRunsWhileTheGameIsPaused) {
    rt::Time::SetTimeScale(0);
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    Tweens::LocalMoveX(b->transform(), 1.0f, 0.375f).SetEase(Ease::Linear).SetRealTime();
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.0f);
    EXPECT_EQ(X(b), 0.25f);
    rt::Time::SetTimeScale(0.5f);
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.125f);
    EXPECT_EQ(X(b), 0.5f);
}

TEST_F(Tweening, KillWithOrWithoutCompleting) {
    int completeA = 0, completeB = 0;
    Tween ta = Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).SetEase(Ease::Linear).OnComplete([&] { ++completeA; });
    Tween tb = Tweens::LocalMoveX(b->transform(), 1.0f, 0.375f).SetEase(Ease::Linear).OnComplete([&] { ++completeB; });
    h.Step(1, STEP);
    ta.Kill();
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(X(a), 0.25f);  // stays where it was
    EXPECT_EQ(X(b), 1.0f);
    EXPECT_EQ(completeA, 0);
    EXPECT_EQ(completeB, 1);
    h.Step(4, STEP);
    EXPECT_EQ(X(a), 0.25f);
    EXPECT_EQ(completeB, 1);
    ta.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completeA, 0);
}

TEST_F(Tweening, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    int completed = 0;
    Tween t = Tweens::LocalMoveX(a->transform(), 1.0f, 0.25f)
                  .SetEase(Ease::Linear)
                  .SetLoops(Tween::ENDLESS, LoopType::Yoyo)
                  .OnComplete([&] { ++completed; });
    h.Step(3, STEP);  // in the second (backward) loop
    EXPECT_TRUE(t.IsPlaying());
    t.Complete();
    EXPECT_EQ(X(a), 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, DestroyedTargetStopsTheTweenSilently) {
    testing_support::LogCapture log;
    auto* holder = a->AddComponent<Holder>();
    int updates = 0, completes = 0;
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    Tween custom = Tweens::To(
        holder, [holder] { return holder->value; },
        [holder, &updates](float v) {
            ++updates;
            holder->value = v;  // would write into freed memory if called after the destruction
        },
        1.0f, 0.375f);
    h.Step(1, STEP);
    EXPECT_EQ(updates, 2);
    rt::Object::Destroy(a);
    h.Step(1, STEP);  // still alive in this frame's tween phase
    EXPECT_EQ(updates, 4);
    h.Step(6, STEP);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(custom.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Tweening, PunchReturnsExactlyToItsStart) {
    const glm::vec3 start{0.3f, -1.7f, 2.1f};
    a->transform().SetLocalPosition(start);
    b->transform().SetLocalScale(glm::vec3(0.53f));
    Tweens::PunchPosition(a->transform(), {0.5f, 0.25f, 0.0f}, 0.3f, 10, 1.0f).SetEase(Ease::Linear);
    Tweens::PunchScale(b->transform(), glm::vec3(0.2f), 0.3f, 10, 0.0f).SetEase(Ease::Linear);
    float most = 0, least = 0, leastScale = 1;
    for (int i = 0; i < 17; ++i) {
        h.Step();
        const float dx = a->transform().LocalPosition().x - start.x;
        most = std::max(most, dx);
        least = std::min(least, dx);
        leastScale = std::min(leastScale, b->transform().LocalScale().x);
        EXPECT_EQ(a->transform().LocalPosition().z, start.z);
    }
    EXPECT_GT(most, 0.3f);     // pushed out most of the way
    EXPECT_LE(most, 0.5f);
    EXPECT_LT(least, -0.05f);  // full elasticity swings back past the start
    EXPECT_GE(leastScale, 0.53f);  // none does not
    h.Step(2);
    EXPECT_EQ(a->transform().LocalPosition(), start);
    EXPECT_EQ(b->transform().LocalScale(), glm::vec3(0.53f));
}

TEST_F(Tweening, JumpHopsAndLandsExactlyOnItsEnd) {
    a->transform().SetPosition({0.1f, 0.2f, 0.0f});
    const glm::vec3 end{0.7f, 0.3f, -0.4f};
    Tweens::Jump(a->transform(), end, 1.0f, 2, 0.5f).SetEase(Ease::Linear);
    h.Step(2, 0.0625f);  // at the top of the first hop: a quarter of the way, one height up
    const glm::vec3 p = a->transform().Position();
    EXPECT_NEAR(p.x, 0.25f, 1e-5f);
    EXPECT_NEAR(p.y, 0.225f + 1.0f, 1e-5f);
    h.Step(2, 0.0625f);  // between the hops: back on the line
    EXPECT_NEAR(a->transform().Position().y, 0.25f, 1e-5f);
    h.Step(4, 0.0625f);
    EXPECT_EQ(a->transform().Position(), end);
}

TEST_F(Tweening, KillAllOfATarget) {
    int completes = 0;
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).OnComplete([&] { ++completes; });
    Tweens::Scale(a->transform(), 2.0f, 0.375f).OnComplete([&] { ++completes; });
    Tweens::LocalMoveX(b->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    h.Step(1, STEP);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    EXPECT_EQ(Tweens::KillAll(a->transform(), true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(a->transform().LocalScale(), glm::vec3(2.0f));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));

    Tweens::LocalMoveX(b->transform(), 3.0f, 0.375f).OnComplete([&] { ++completes; });
    EXPECT_EQ(Tweens::KillAll(b), 2);
    EXPECT_EQ(completes, 2);
    h.Step(1, STEP);
    EXPECT_EQ(X(b), 0.25f);
    EXPECT_EQ(Tweens::KillAll(static_cast<rt::Object*>(nullptr)), 0);
}

// The kill index by target must follow every way a node leaves: killed, completed, its
// sequence killed, its target destroyed, and its slot handed to a tween of another target.
TEST_F(Tweening, TargetIndexStaysRightAcrossKillsAndReuse) {
    rt::TweenManager* m = rt::TweenManager::Instance();
    Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f);
    Tweens::Scale(a->transform(), 2.0f, 0.375f);
    rt::Sequence s = Tweens::NewSequence(b);
    s.Append(Tweens::LocalMoveX(a->transform(), 5.0f, 0.375f));
    s.Append(Tweens::LocalMoveX(b->transform(), 5.0f, 0.375f));
    EXPECT_EQ(m->IndexedCount(a), 3u);
    EXPECT_EQ(m->IndexedCount(b), 2u);  // the sequence and its part

    // A completion that starts a new tween on the same target: the new one lives on, indexed.
    Tweens::Scale(a->transform(), 3.0f, 0.375f).OnComplete([&] { Tweens::LocalMoveY(a->transform(), 1.0f, 0.375f); });
    EXPECT_EQ(Tweens::KillAll(a, true), 4);  // three of its own and its part of b's sequence
    EXPECT_EQ(m->IndexedCount(a), 2u);       // the new move, and the dropped part until b's sequence goes
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillAll(a), 1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillAll(a), 0);

    // Killing the sequence frees its parts, wherever they are filed.
    s.Kill();
    EXPECT_EQ(m->IndexedCount(a), 0u);
    EXPECT_EQ(m->IndexedCount(b), 0u);

    // Freed slots serve other targets; the old target's kill must not reach them.
    GameObject* c = GameObject::Create("c");
    Tweens::LocalMoveX(c->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    Tweens::Scale(c->transform(), 2.0f, 0.375f);
    EXPECT_EQ(Tweens::KillAll(a), 0);
    EXPECT_EQ(m->IndexedCount(c), 2u);
    h.Step(1, STEP);
    EXPECT_EQ(X(c), 0.25f);

    // A destroyed target's tweens leave the index when the step drops them.
    rt::Object::Destroy(c);
    h.Step(2, STEP);
    EXPECT_EQ(m->IndexedCount(c), 0u);
    EXPECT_EQ(m->ActiveCount(), 0u);
}

TEST_F(Tweening, RewindAndRestartReplayAKeptTween) {
    int completes = 0;
    Tween t = Tweens::LocalMoveX(a->transform(), 1.0f, 0.1875f)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnComplete([&] { ++completes; });
    h.Step(2, STEP);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Rewind();
    EXPECT_EQ(X(a), 0.0f);
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.0f);  // rewound tweens wait until played
    t.Play();
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.5f);
    t.Restart();
    h.Step(2, STEP);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweening, RotationByEulerAnglesAndByQuaternion) {
    Tweens::LocalRotate(a->transform(), {0.0f, 0.0f, 270.0f}, 0.25f).SetEase(Ease::Linear);
    const glm::quat q90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Tweens::LocalRotateQuaternion(b->transform(), q90, 0.25f).SetEase(Ease::Linear);
    h.Step(2, 0.0625f);
    // Euler angles run straight: half way to 270 is 135, not the short way round.
    const glm::quat half = glm::angleAxis(glm::radians(135.0f), glm::vec3(0, 0, 1));
    EXPECT_GT(std::abs(glm::dot(a->transform().LocalRotation(), half)), 0.99999f);
    const glm::quat q45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    EXPECT_GT(std::abs(glm::dot(b->transform().LocalRotation(), q45)), 0.99999f);
    h.Step(2, 0.0625f);
    EXPECT_EQ(b->transform().LocalRotation(), q90);
}

TEST_F(Tweening, GenericValuesThroughGetterAndSetter) {
    auto* holder = a->AddComponent<Holder>();
    Rgba colour{1, 0, 0, 0};
    glm::vec2 anchored{10, 20};
    Tweens::To(holder, [&] { return colour; }, [&](const Rgba& c) { colour = c; }, Rgba{0, 1, 0, 1}, 0.25f)
        .SetEase(Ease::Linear);
    Tweens::To(holder, [&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, glm::vec2(30, -20), 0.25f)
        .SetEase(Ease::Linear);
    h.Step(1, 0.0625f);
    EXPECT_EQ(colour.r, 0.75f);
    EXPECT_EQ(colour.g, 0.25f);
    EXPECT_EQ(colour.a, 0.25f);
    EXPECT_EQ(anchored, glm::vec2(15, 10));
    EXPECT_TRUE(Tweens::IsTweening(holder));
    EXPECT_FALSE(Tweens::IsTweening(a));  // the component is the target, not its object
}

TEST_F(Tweening, AxisTweensLeaveTheOtherAxesFree) {
    a->transform().SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(a->transform(), 32.0f, 0.25f).SetEase(Ease::Linear);
    h.Step(1, 0.0625f);
    a->transform().SetLocalPosition({7, a->transform().LocalPosition().y, 9});  // a drag moves x and z
    h.Step(1, 0.0625f);
    EXPECT_EQ(a->transform().LocalPosition(), glm::vec3(7, 17, 9));
}

TEST(TweeningEngines, EachEngineHasItsOwnTweens) {
    Tween old;
    {
        Harness h;
        auto* go = GameObject::Create("a");
        old = Tweens::LocalMoveX(go->transform(), 1.0f, 1.0f);
        h.Step();
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive());  // no engine
    Harness h;
    EXPECT_FALSE(old.IsActive());
    old.Kill(true);
    auto* go = GameObject::Create("b");
    Tweens::LocalMoveX(go->transform(), 1.0f, 0.0625f);
    h.Step(1, 0.0625f);
    EXPECT_EQ(go->transform().LocalPosition().x, 1.0f);
}

TEST(TweeningEngines, WithoutAnEngineNothingIsMade) {
    testing_support::LogCapture log;
    Tween t = Tweens::NewSequence();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("need a running engine"));
}

TEST_F(Tweening, CallbackMayKillItsOwnTweenAndMakeAnother) {
    Tween self;
    Tween made;
    self = Tweens::LocalMoveX(a->transform(), 1.0f, 0.375f).SetEase(Ease::Linear).OnUpdate([&] {
        self.Kill();  // the slot is reused only after the callback has returned
        made = Tweens::LocalMoveX(b->transform(), 1.0f, 0.375f).SetEase(Ease::Linear);
    });
    h.Step(1, STEP);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(made.IsActive());
    EXPECT_NE(self, made);
    h.Step(1, STEP);
    EXPECT_EQ(X(a), 0.25f);
    EXPECT_EQ(X(b), 0.25f);
}

/*
 * Runs tween sequences frame by frame and checks where objects stand and when callbacks fire. A
 * test builds its whole sequence first, because a running one refuses new items, then steps the
 * harness and reads positions, counters or the events list. The main concern is time: what is left
 * of a frame when a part ends, how loops and nested sequences line up, and what happens to the
 * remaining parts after a kill or a destroyed target.
 */
#include "runtime/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/time.h"
#include "runtime/tween/tweens.h"
#include "support/harness.h"
#include "support/log_capture.h"

using rt::Ease;
using rt::GameObject;
using rt::LoopType;
using rt::Sequence;
using rt::Tween;
using rt::Tweens;
using testing_support::Harness;

namespace {

// 1/16 s is an exact binary fraction, so sums of steps meet durations such as 0.1875 (three steps)
// without rounding, and floats can be compared with EXPECT_EQ.
constexpr float STEP = 0.0625f;

struct Sequences : ::testing::Test {
    // Members are initialised in declaration order, so the harness must stay above the objects
    // created with it.
    Harness h;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<std::string> events;

    float X(GameObject* go) const { return go->transform().LocalPosition().x; }
    // Linear easing replaces the default curve so that position is proportional to time: 0.0625 s
    // of a 0.25 s move to 1 gives 0.25.
    Tween MoveX(GameObject* go, float end, float duration) {
        return Tweens::LocalMoveX(go->transform(), end, duration).SetEase(Ease::Linear);
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(rt::Time::TimeSinceStart())); };
    }
};

}  // namespace

TEST_F(Sequences, LeftoverTimeGoesToTheNextTween) {
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.1875f)).Append(MoveX(b, 1.0f, 0.25f));
    h.Step(4, STEP);  // 0.25 s: the first ended 0.0625 s ago
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(X(b), 0.25f);
}

TEST_F(Sequences, ChainedTweensDoNotDrift) {
    // Ten tweens of 0.11 s end after 1.1 s (66 frames); per-tween frame rounding would need 70.
    bool done = false;
    Sequence s = Tweens::NewSequence();
    for (int i = 0; i < 10; ++i) s.Append(MoveX(a, static_cast<float>(i + 1), 0.11f));
    s.OnComplete([&] { done = true; });
    // 65 frames of 1/60 s are 1.083 s, still inside the tenth tween, and 67 are past 1.1 s.
    // Leaving frame 66 unchecked allows for rounding in the sums.
    h.Step(65);
    EXPECT_FALSE(done);
    EXPECT_GT(X(a), 9.0f);
    h.Step(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(X(a), 10.0f);
}

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
    GameObject* c = GameObject::Create("c");
    GameObject* d = GameObject::Create("d");
    Sequence inner = Tweens::NewSequence();
    inner.AppendCallback(Note("inner start")).Append(MoveX(d, 1.0f, 0.125f).OnComplete(Note("d")));
    // Timeline: a runs 0 to 0.25 with b joined at 0, the interval reaches 0.375, the callback
    // fires there, and inner fills 0.375 to 0.5. The inserted c runs 0.0625 to 0.1875 without
    // moving the end, so inner still follows the interval.
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.25f).OnComplete(Note("a")))
        .Join(MoveX(b, 1.0f, 0.125f).OnComplete(Note("b")))
        .AppendInterval(0.125f)
        .AppendCallback(Note("callback"))
        .Insert(0.0625f, MoveX(c, 1.0f, 0.125f).OnComplete(Note("c")))
        .Append(inner)
        .OnComplete(Note("sequence"));
    EXPECT_EQ(s.Duration(), 0.5f);
    h.Step(8, STEP);
    EXPECT_EQ(events, (std::vector<std::string>{"b@0.125000", "c@0.187500", "a@0.250000", "callback@0.375000",
                                                "inner start@0.375000", "d@0.500000", "sequence@0.500000"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, RestartLoopsReplayFromTheCapturedStart) {
    a->transform().SetLocalPosition({2, 0, 0});
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 4.0f, 0.25f)).AppendCallback([&] { ++calls; }).SetLoops(2);
    h.Step(5, STEP);  // 0.3125 s: 0.0625 s into the second loop, which starts from x = 2 again
    EXPECT_EQ(calls, 1);
    // A quarter of the way from 2 to 4. A loop that started from the reached value would stand at
    // 4.
    EXPECT_EQ(X(a), 2.5f);
    h.Step(3, STEP);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(X(a), 4.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.125f)).Append(MoveX(b, 1.0f, 0.125f)).SetLoops(2, LoopType::Yoyo);
    h.Step(5, STEP);  // 0.3125 s: back 0.0625 s from the end
    // Turned back, the timeline stands at 0.1875 s: b, the last to move, is halfway home, and a
    // has not begun to return.
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(X(b), 0.5f);
    h.Step(3, STEP);
    EXPECT_EQ(X(a), 0.0f);
    EXPECT_EQ(X(b), 0.0f);
}

TEST_F(Sequences, KillingCompletesTheRestOnlyWhenAsked) {
    auto build = [&](GameObject* first, GameObject* second, const std::string& tag) {
        Sequence s = Tweens::NewSequence();
        s.Append(MoveX(first, 1.0f, 0.25f).OnComplete(Note(tag + " first")))
            .AppendCallback(Note(tag + " callback"))
            .Append(MoveX(second, 2.0f, 0.25f).OnComplete(Note(tag + " second")))
            .OnComplete(Note(tag + " done"));
        return s;
    };
    GameObject* c = GameObject::Create("c");
    GameObject* d = GameObject::Create("d");
    Sequence kept = build(a, b, "kept");
    Sequence dropped = build(c, d, "dropped");
    h.Step(1, STEP);
    // Completing runs the remaining parts in timeline order within the call, so all four notes
    // carry the same time and b reaches 2 although its turn had not come.
    kept.Kill(true);
    // A plain kill leaves c where it stood and never starts d; no callback fires, then or in the
    // later steps.
    dropped.Kill();
    EXPECT_EQ(events, (std::vector<std::string>{"kept first@0.062500", "kept callback@0.062500",
                                                "kept second@0.062500", "kept done@0.062500"}));
    EXPECT_EQ(X(b), 2.0f);
    EXPECT_EQ(X(c), 0.25f);
    EXPECT_EQ(X(d), 0.0f);
    h.Step(8, STEP);
    EXPECT_EQ(X(c), 0.25f);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(Sequences, EndlessRepetitionStopsAfterCompletingTheCurrentLoop) {
    // The hint finger: fade in, move after a pause, fade out, wait; over and over until put away.
    float opacity = 0;
    // The animated value is the local opacity, reached through the getter and setter; b only
    // serves as the target.
    auto fade = [&](float to, float duration) {
        return Tweens::To(b, [&] { return opacity; }, [&](float v) { opacity = v; }, to, duration).SetEase(Ease::Linear);
    };
    int completes = 0;
    Sequence s = Tweens::NewSequence(b);
    s.Append(fade(1.0f, 0.125f))
        .Append(MoveX(a, 1.0f, 0.25f).SetDelay(0.125f))
        .Append(fade(0.0f, 0.125f))
        .AppendInterval(0.125f)
        .SetLoops(Tween::ENDLESS)
        .OnComplete([&] { ++completes; });
    // One round lasts 0.125 + (0.125 + 0.25) + 0.125 + 0.125 = 0.75 s, the delay counting as part
    // of the move.
    h.Step(13, STEP);  // 0.8125 s: the second round, 0.0625 s in
    EXPECT_EQ(opacity, 0.5f);
    EXPECT_EQ(X(a), 0.0f);  // each round starts again from where the finger began
    s.Complete();
    // The sequence has already ended, so this kill must not report completion a second time.
    s.Kill();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(X(a), 1.0f);
    EXPECT_EQ(opacity, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, PartWithADeadTargetDropsOutAndTheRestGoesOn) {
    int aDone = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.25f).OnComplete([&] { ++aDone; })).Join(MoveX(b, 1.0f, 0.5f));
    h.Step(1, STEP);
    // The part of a is dropped without its OnComplete, while b still gets its full 0.5 s.
    rt::Object::Destroy(a);
    h.Step(7, STEP);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(X(b), 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KillAllStopsTheTargetsPartOfAnotherSequence) {
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.25f)).Join(MoveX(b, 1.0f, 0.25f));
    h.Step(1, STEP);
    // Only the part that moves a is counted and stopped; its sequence carries b to the end.
    EXPECT_EQ(Tweens::KillAll(a), 1);
    h.Step(3, STEP);
    EXPECT_EQ(X(a), 0.25f);
    EXPECT_EQ(X(b), 1.0f);
}

TEST_F(Sequences, RunningSequenceTakesNoNewItems) {
    Sequence s = Tweens::NewSequence();
    s.Append(MoveX(a, 1.0f, 0.25f));
    h.Step(1, STEP);
    testing_support::LogCapture log;
    // The refused item must leave a log message and the duration as it was.
    s.Append(MoveX(b, 1.0f, 0.25f));
    EXPECT_TRUE(log.Contains("can't take new items"));
    EXPECT_EQ(s.Duration(), 0.25f);
}

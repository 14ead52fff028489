#include "runtime/core/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/engine.h"
#include "runtime/core/routine.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"
#include "runtime/tween/tweens.h"
#include "support/harness.h"

namespace {

// A windowed loop over a clock the test sets: it waits as long as the pacer says (no input
// comes), keeps to the frame rate, and steps. Frames are noted with the clock's time.
struct PacedLoop {
    testing_support::Harness h;
    double now = 100;
    rt::FramePacer pacer{h.Engine(), [this] { return now; }};
    std::vector<double> frames;  // the loop's frames, not the ones that only pass slept time
    bool input = false;          // what the platform hands over in the next frame

    PacedLoop() {
        h.Engine().AddHook(rt::EnginePhase::Tweens, [this] { frames.push_back(now); });
    }
    void Step(const std::function<void()>& feed = {}) {
        const size_t before = frames.size();
        pacer.Step(feed);
        if (frames.size() == before + 2) frames.erase(frames.begin() + long(before));  // the slept time's frame
    }
    void RunUntil(double end) {
        for (;;) {
            const double wait = std::max(pacer.SecondsToWait(), pacer.SecondsUntilFrameAllowed());
            if (now + wait > end) {
                now = end;
                return;
            }
            now += wait;
            Step();
        }
    }
    // Input arrives: the loop wakes and steps a frame (in which the input's handler runs).
    void Input() {
        now += std::max(0.0, pacer.SecondsUntilFrameAllowed());
        Step([this] { input = true; });
        input = false;
    }
    size_t FramesBetween(double from, double to) const {
        return size_t(std::count_if(frames.begin(), frames.end(), [&](double t) { return t > from && t <= to; }));
    }
};

class Waiter : public rt::Behaviour {
public:
    int resumed = 0;
    rt::Routine WaitThenCount(float seconds) {
        co_await rt::Seconds{seconds};
        ++resumed;
    }
};

TEST(FramePacer, TheFirstFrameStartsAtOnceWithOneFrameOfTime) {
    PacedLoop loop;
    EXPECT_LT(loop.pacer.SecondsToWait(), 1e-9);
    EXPECT_LT(loop.pacer.SecondsUntilFrameAllowed(), 1e-9);
    loop.Step();
    EXPECT_NEAR(rt::Time::UnscaledDeltaTime(), 1.0 / 60, 1e-6);
    EXPECT_GT(loop.pacer.SecondsUntilFrameAllowed(), 0.0) << "then the frame rate holds";
}

TEST(FramePacer, NothingDueStepsNoFrame) {
    PacedLoop loop;
    loop.RunUntil(110);
    ASSERT_EQ(loop.frames.size(), 1u) << "only the first frame";
    EXPECT_EQ(loop.pacer.LastDue(), std::numeric_limits<double>::infinity());
    loop.Input();
    loop.RunUntil(200);
    EXPECT_EQ(loop.frames.size(), 2u) << "one frame for the input, then sleep again";
}

TEST(FramePacer, WakesWhenADelayedTweenComesDueAndSleepsAfterIt) {
    PacedLoop loop;
    loop.RunUntil(101);
    float value = 0;
    rt::GameObject* go = rt::GameObject::Create("target");
    rt::Tween tween;
    loop.h.Engine().AddHook(rt::EnginePhase::Input, [&] {
        // The input's handler starts a tween due in 0.5 s.
        if (loop.input)
            tween = rt::Tweens::To(go, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f).SetDelay(0.5f);
    });
    loop.Input();
    const double pressed = loop.now;
    // Due half a second after the frame that started it began (its first step is that frame's).
    const double due = loop.pacer.LastDue();
    EXPECT_NEAR(due, 0.5 - 1.0 / 60, 1e-6);
    loop.RunUntil(pressed + due - 0.001);
    EXPECT_EQ(loop.FramesBetween(pressed, loop.now), 0u) << "asleep through the delay";
    EXPECT_EQ(value, 0.0f);
    loop.RunUntil(pressed + due + 0.001);
    ASSERT_EQ(loop.FramesBetween(pressed, loop.now), 1u) << "woken when the tween is due";
    EXPECT_NEAR(loop.frames.back(), pressed + due, 1e-9);
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 0.2f) << "the tween starts on time, not a sleep ahead";
    // Then frames at the frame rate while it plays, and none once it is done.
    loop.RunUntil(pressed + 5);
    EXPECT_EQ(value, 1.0f);
    const size_t playing = loop.FramesBetween(pressed + 0.5, pressed + 5);
    EXPECT_GE(playing, 13u);  // a quarter second at 60 frames a second
    EXPECT_LE(playing, 17u);
    EXPECT_EQ(loop.FramesBetween(pressed + 0.8, pressed + 5), 0u);
}

TEST(FramePacer, RoutineWaitsWakeTheLoopOnTime) {
    PacedLoop loop;
    loop.RunUntil(105);
    auto* waiter = rt::GameObject::Create("waiter")->AddComponent<Waiter>();
    float wait = 2.0f;
    loop.h.Engine().AddHook(rt::EnginePhase::Input, [&] {
        if (loop.input) waiter->StartRoutine(waiter->WaitThenCount(wait));
    });
    loop.Input();
    const double due = loop.pacer.LastDue();
    EXPECT_GT(due, 1.9);
    loop.RunUntil(loop.now + due - 0.001);
    EXPECT_EQ(waiter->resumed, 0);
    loop.RunUntil(loop.now + 0.002);
    EXPECT_EQ(waiter->resumed, 1);
    EXPECT_EQ(loop.pacer.LastDue(), std::numeric_limits<double>::infinity());
    // Paused game time: a scaled wait never comes due, so nothing is stepped.
    rt::Time::SetTimeScale(0);
    wait = 1.0f;
    loop.Input();
    const size_t frames = loop.frames.size();
    loop.RunUntil(loop.now + 30);
    EXPECT_EQ(loop.frames.size(), frames);
    EXPECT_EQ(waiter->resumed, 1);
    rt::Time::SetTimeScale(1);
}

TEST(FramePacer, ASmallChangeGoesOnAtHalfTheFrameRateUnlessInputOrAFullRateAskerComes) {
    PacedLoop loop;
    loop.RunUntil(101);
    float value = 0;
    bool fullRate = false;
    rt::GameObject* go = rt::GameObject::Create("badge");
    rt::Tween hop;
    loop.h.Engine().AddHook(rt::EnginePhase::Input, [&] {
        if (loop.input && !hop.IsActive())
            hop = rt::Tweens::To(go, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 2.0f);
    });
    // As the drawing says after a frame in which only a small part of the picture changed.
    loop.h.Engine().AddHook(rt::EnginePhase::Draw, [&] {
        if (hop.IsActive()) rt::Wake::NextFrameGently();
        if (fullRate) rt::Wake::NextFrame();
    });
    loop.Input();
    const double start = loop.now;
    loop.RunUntil(start + 1);
    const size_t gentle = loop.FramesBetween(start, start + 1);
    EXPECT_GE(gentle, 28u);
    EXPECT_LE(gentle, 32u);
    EXPECT_GT(value, 0.0f);
    EXPECT_LT(value, 1.0f);
    // Input in the middle of a gentle wait is stepped at the frame rate, not two frames on.
    loop.now += 0.005;
    const double pressed = loop.now;
    loop.Input();
    EXPECT_LE(loop.frames.back() - pressed, 1.0 / 60 + 1e-9);
    // Something else that moves asks for the full rate, and gets it.
    fullRate = true;
    const double from = loop.now;
    loop.RunUntil(from + 0.5);
    const size_t full = loop.FramesBetween(from, from + 0.5);
    EXPECT_GE(full, 28u);
    EXPECT_LE(full, 31u);
    fullRate = false;
    loop.RunUntil(start + 1.95);
    EXPECT_LT(value, 1.0f);
    loop.RunUntil(start + 2.05);
    EXPECT_EQ(value, 1.0f) << "the tween keeps its time at the lower rate";
    loop.RunUntil(start + 10);
    EXPECT_LE(loop.FramesBetween(start + 2.1, start + 10), 1u) << "asleep once it is done";
}

}  // namespace

// Counts down in fixed steps, as a state machine does, saying each step when it will be done.
class FixedCountdown : public rt::Behaviour {
public:
    double left = 1.0;
    bool done = false;
    void FixedUpdate() override {
        if (done) return;
        left -= rt::Time::DeltaTime();
        if (left <= 1e-9) done = true;
        else rt::Wake::After(left);
    }
};

TEST(FramePacer, WhatFixedStepsSayHoldsThroughFramesThatRunNone) {
    PacedLoop loop;
    loop.RunUntil(101);
    loop.Input();  // the time slept passes
    auto* countdown = rt::GameObject::Create("countdown")->AddComponent<FixedCountdown>();
    // Input frames a sixtieth of a second apart: fixed steps come every fiftieth, so some run none.
    for (int i = 0; i < 8; ++i) {
        loop.Input();
        EXPECT_LT(loop.pacer.LastDue(), 1.0) << "frame " << i;
    }
    loop.RunUntil(loop.now + 1.1);
    EXPECT_TRUE(countdown->done) << "woken for the end of the countdown";
    EXPECT_EQ(loop.pacer.LastDue(), std::numeric_limits<double>::infinity()) << "then asleep";
    rt::GameObject::Destroy(&countdown->gameObject());
}

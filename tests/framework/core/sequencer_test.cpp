/*
 * Checks when a sequencer starts each step and when it reports its end. A step either returns
 * true, finished, or returns false and finishes later through the trigger it was given. Finished
 * steps chain within one call, while a late trigger takes effect only at an end-of-frame check.
 * Log entries carry the frame number, as in "b@4", so the comparisons cover timing as well as
 * order.
 */
#include "framework/core/sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "support/harness.h"

using Kestu::Sys::Sequencer;
using testing_support::Harness;

namespace {
// The end callback counts its calls and notes the frame, so a test can tell a late end from a
// repeated one.
struct SequencerFixture : ::testing::Test {
    Harness h;
    Sequencer* seq = rt::GameObject::Create("seq")->AddComponent<Sequencer>();
    std::vector<std::string> calls;
    int ends = 0;
    long long endFrame = -1;

    SequencerFixture() {
        seq->Initialize([this] {
            ++ends;
            endFrame = rt::Time::FrameCount();
        });
    }
    // A step that finishes during its call.
    Sequencer::Processor Instant(std::string name) {
        return [this, name](Sequencer&, Sequencer::NextTriggerCallback) {
            calls.push_back(name + "@" + std::to_string(rt::Time::FrameCount()));
            return true;
        };
    }
    // A step that finishes later, through the trigger it hands out.
    Sequencer::Processor Deferred(std::string name, Sequencer::NextTriggerCallback* out) {
        // The trigger is moved into the caller's variable, which therefore has to live as long as
        // the step is pending.
        return [this, name, out](Sequencer&, Sequencer::NextTriggerCallback next) {
            calls.push_back(name + "@" + std::to_string(rt::Time::FrameCount()));
            *out = std::move(next);
            return false;
        };
    }
};
}  // namespace

// Both steps run inside Run, in frame 1, and the sequencer already reports that it is not running.
// The end callback still waits for the next frame, 2, and three more frames do not repeat it.
TEST_F(SequencerFixture, InstantStepsRunTogetherAndTheEndComesAtTheEndOfFrame) {
    h.Step();
    seq->AddProcessor(Instant("a"));
    seq->AddProcessor(Instant("b"));
    seq->Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(seq->IsRunning());
    h.Step();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endFrame, 2);
    h.Step(3);
    EXPECT_EQ(ends, 1);
}

// Calling the trigger starts nothing by itself. The check in frame 4 starts b, and the end follows
// one frame later.
TEST_F(SequencerFixture, DeferredStepHoldsTheNextUntilTheEndOfFrameAfterItsTrigger) {
    Sequencer::NextTriggerCallback next;
    seq->AddProcessor(Deferred("a", &next));
    seq->AddProcessor(Instant("b"));
    seq->Run();
    h.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@0"}));
    next();  // between frames 3 and 4
    EXPECT_EQ(calls.size(), 1u);
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a@0", "b@4"}));
    EXPECT_EQ(ends, 0);
    h.Step();
    EXPECT_EQ(ends, 1);
}

// The first step keeps a copy of its trigger after using it. Calling that copy while b is pending
// must not finish b, so two frames pass without c.
TEST_F(SequencerFixture, StaleTriggerDoesNotFinishALaterStep) {
    Sequencer::NextTriggerCallback first, second;
    seq->AddProcessor([&](Sequencer&, Sequencer::NextTriggerCallback next) {
        first = next;
        next();  // finished during the call: the next step starts at once
        return false;
    });
    seq->AddProcessor(Deferred("b", &second));
    seq->AddProcessor(Instant("c"));
    seq->Run();
    EXPECT_EQ(calls, (std::vector<std::string>{"b@0"}));
    first();
    h.Step(2);
    EXPECT_EQ(calls.size(), 1u);
    // Finishes the pending step without its trigger, and c starts at the next check, in frame 3.
    seq->OnEndProcess();
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b@0", "c@3"}));
}

// The second Run does not start a again. Step b, added while a is pending, still joins the same
// sequence, which ends once.
TEST_F(SequencerFixture, RunWhileRunningAndStepsAddedOnTheWay) {
    Sequencer::NextTriggerCallback next;
    seq->AddProcessor(Deferred("a", &next));
    seq->Run();
    seq->Run();
    seq->AddProcessor(Instant("b"));
    h.Step();
    next();
    h.Step(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@0", "b@2"}));
    EXPECT_EQ(ends, 1);
}

// There is no time limit: after 50 frames the sequencer is still running and b has not started.
TEST_F(SequencerFixture, StepThatNeverFinishesStopsTheSequence) {
    Sequencer::NextTriggerCallback next;
    seq->AddProcessor(Deferred("a", &next));
    seq->AddProcessor(Instant("b"));
    seq->Run();
    h.Step(50);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(seq->IsRunning());
    EXPECT_EQ(ends, 0);
}

#include <gtest/gtest.h>

#include "runtime/core/behaviour.h"
#include "runtime/core/time.h"
#include "support/harness.h"

using testing_support::Harness;

namespace {
class Runner : public rt::Behaviour {
public:
    std::vector<std::string> log;
    rt::Routine WaitScaled(float s) {
        co_await rt::Seconds{s};
        log.push_back("scaled@" + std::to_string(rt::Time::FrameCount()));
    }
    rt::Routine WaitReal(float s) {
        co_await rt::RealSeconds{s};
        log.push_back("real@" + std::to_string(rt::Time::FrameCount()));
    }
    rt::Routine Frames() {
        log.push_back("begin");
        co_await rt::NextFrame{};
        log.push_back("next@" + std::to_string(rt::Time::FrameCount()));
        co_await rt::EndOfFrame{};
        log.push_back("end");
    }
    rt::Routine Outer() {
        log.push_back("outer");
        co_await Inner();
        log.push_back("outer-done@" + std::to_string(rt::Time::FrameCount()));
    }
    rt::Routine Inner() {
        co_await rt::NextFrame{};
        log.push_back("inner@" + std::to_string(rt::Time::FrameCount()));
    }
    rt::Routine Forever() {
        for (;;) {
            co_await rt::NextFrame{};
            log.push_back("tick");
        }
    }
    // Four waits of `s` one after another; between them nothing, an end of frame, a next frame,
    // or a wait on the other clock.
    enum class Between { Nothing, EndOfFrame, NextFrame, OtherClock };
    rt::Routine Chain(float s, Between between) {
        for (int i = 0; i < 4; ++i) {
            if (between == Between::OtherClock && i % 2 == 1) co_await rt::RealSeconds{s};
            else co_await rt::Seconds{s};
            log.push_back(std::to_string(rt::Time::FrameCount()));
            if (between == Between::EndOfFrame) co_await rt::EndOfFrame{};
            if (between == Between::NextFrame) co_await rt::NextFrame{};
        }
    }
    void LateUpdate() override { log.push_back("late"); }
};
}  // namespace

TEST(Routine, ScaledSecondsStopWithTimeScaleRealSecondsGoOn) {
    Harness h;
    auto* r = rt::GameObject::Create("r")->AddComponent<Runner>();
    h.Step();  // frame 1
    r->StartRoutine(r->WaitScaled(0.1f));
    r->StartRoutine(r->WaitReal(0.1f));
    rt::Time::SetTimeScale(0);
    h.Step(10);
    std::vector<std::string> got;
    for (auto& s : r->log)
        if (s != "late") got.push_back(s);
    EXPECT_EQ(got, (std::vector<std::string>{"real@7"}));
    rt::Time::SetTimeScale(1);
    r->log.clear();
    h.Step(6);
    got.clear();
    for (auto& s : r->log)
        if (s != "late") got.push_back(s);
    // 0.1 s of scaled time is reached on the sixth frame after the time scale came back.
    EXPECT_EQ(got, (std::vector<std::string>{"scaled@17"}));
}

TEST(Routine, NextFrameEndOfFrameAndNesting) {
    Harness h;
    auto* r = rt::GameObject::Create("r")->AddComponent<Runner>();
    h.Step();
    r->log.clear();
    r->StartRoutine(r->Frames());
    r->StartRoutine(r->Outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "outer"}));
    h.Step();
    // End-of-frame work runs after the frame's late updates (and drawing).
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "outer", "next@2", "inner@2", "outer-done@2", "late", "end"}));
}

TEST(Routine, StopsWithItsBehaviour) {
    Harness h;
    auto* go = rt::GameObject::Create("r");
    auto* r = go->AddComponent<Runner>();
    auto handle = r->StartRoutine(r->Forever());
    h.Step(2);
    EXPECT_TRUE(handle.IsRunning());
    r->SetEnabled(false);
    EXPECT_FALSE(handle.IsRunning());
    r->log.clear();
    r->SetEnabled(true);
    h.Step(2);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 0);

    auto again = r->StartRoutine(r->Forever());
    h.Step();
    r->StopRoutine(again);
    r->log.clear();
    h.Step(2);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 0);

    r->StartRoutine(r->Forever());
    rt::Object::Destroy(go);
    h.Step(3);  // must not resume into a destroyed behaviour
    EXPECT_EQ(h.Engine().Routines().Count(), 0u);
}

// A wait ends at the first frame after its deadline; the next wait of the same clock counts from
// that deadline, not from the late frame, so a chain keeps to its designed times.
TEST(Routine, ChainedWaitsKeepTheTimeLeftOverFromTheFrameTheyEnd) {
    using B = Runner::Between;
    struct Case {
        B between;
        std::vector<std::string> frames;
    };
    // Frames of 1/60 s, started at t = 1/60: deadlines every 0.02 s fall at 0.037, 0.057, 0.077,
    // 0.097 s, i.e. frames 3, 4, 5, 6; counting from each late frame instead would give 3, 5, 7, 9.
    const Case cases[] = {
        {B::Nothing, {"3", "4", "5", "6"}},
        {B::EndOfFrame, {"3", "4", "5", "6"}},  // the same frame: still carried
        {B::NextFrame, {"3", "6", "9", "12"}},  // the time moved on: counted from the new frame
        {B::OtherClock, {"3", "5", "7", "9"}},  // another clock's deadline is not carried
    };
    for (const Case& c : cases) {
        Harness h;
        auto* r = rt::GameObject::Create("r")->AddComponent<Runner>();
        h.Step();
        r->StartRoutine(r->Chain(0.02f, c.between));
        h.Step(12);
        std::vector<std::string> got;
        for (auto& s : r->log)
            if (s != "late") got.push_back(s);
        EXPECT_EQ(got, c.frames) << int(c.between);
    }
}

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

/*
 * Runs a scene's start-up frame by frame: optional steps run first on a child object, then the end
 * handler is called and the registered managers initialize. The tests record callbacks in a list
 * and compare it with the expected order. The manager queue and the indicator hider are static in
 * Scene, so they outlast a single scene and have to be emptied or cleared between tests. The last
 * tests use those static functions without a scene.
 */
#include "framework/core/scene.h"

#include <gtest/gtest.h>

#include "runtime/core/application.h"

#include <string>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Scene;
using Kestu::Sys::Sequencer;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
// Counts how often the end handler runs and in which frame, then passes the call on so that the
// scene's own end work still happens.
class TestScene : public Scene {
public:
    int ends = 0;
    long long endFrame = -1;
    void OnEndSequenceProcessor() override {
        ++ends;
        endFrame = rt::Time::FrameCount();
        Scene::OnEndSequenceProcessor();
    }
};

struct SceneFixture : ::testing::Test {
    Harness h;
    rt::GameObject* go = rt::GameObject::Create("Main");
    TestScene* scene = go->AddComponent<TestScene>();
    std::vector<std::string> calls;
    // The tests install hiders that capture their local variables by reference. The static slot is
    // cleared so that no later scene calls one after those variables are gone.
    ~SceneFixture() override { Scene::SetProgressIndicatorHider(nullptr); }

    void RegisterInit(int order, std::string name) {
        Scene::RegisterSingleton(order, [this, name] { calls.push_back(name); });
    }
};
}  // namespace

// With no step registered, the end is reached within the first frame and no child object is left
// behind.
TEST_F(SceneFixture, WithoutStepsManagersInitializeInTheStartHandler) {
    RegisterInit(0, "manager");
    bool hidden = false;
    Scene::SetProgressIndicatorHider([&] { hidden = true; });
    h.Step();
    EXPECT_EQ(scene->ends, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"manager"}));
    EXPECT_EQ(go->transform().Find(Scene::SEQUENCER_OBJECT_NAME), nullptr);
    EXPECT_FALSE(hidden);  // no sequence ran, so there is no indicator to hide
    EXPECT_EQ(Scene::PendingSingletonCount(), 0u);
}

TEST_F(SceneFixture, StepsRunOnTheirOwnObjectThenManagersInitialize) {
    Sequencer::NextTriggerCallback next;
    scene->RegisterSequencer([&](Sequencer&, Sequencer::NextTriggerCallback n) {
        calls.push_back("step");
        // Keeping the trigger and returning false leaves the step unfinished, so the sequence
        // waits until the test calls it.
        next = std::move(n);
        return false;
    });
    RegisterInit(0, "manager");
    int hidden = 0;
    Scene::SetProgressIndicatorHider([&] { ++hidden; });
    LogCapture cap;
    h.Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"step"}));
    rt::Transform* holder = go->transform().Find(Scene::SEQUENCER_OBJECT_NAME);
    ASSERT_NE(holder, nullptr);
    // The holder is destroyed when the sequence ends. This reference then tests false, where the
    // raw pointer above would dangle.
    rt::Ref<rt::GameObject> holderRef(&holder->gameObject());
    EXPECT_EQ(scene->CurrentSequencer(), holder->gameObject().GetComponent<Sequencer>());
    next();
    h.Step(2);  // the next end-of-frame check, then one more for the end
    EXPECT_EQ(scene->ends, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"step", "manager"}));
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(holderRef);
    EXPECT_EQ(scene->CurrentSequencer(), nullptr);
    EXPECT_TRUE(cap.Contains("Start sequenced processor."));
    EXPECT_TRUE(cap.Contains("End sequenced processor."));
}

// The first end comes in frame 1. Starting the routine does not end the process at once: the
// second end comes during the next step, in frame 2.
TEST_F(SceneFixture, DelayedStartWaitsAFrame) {
    h.Step();
    EXPECT_EQ(scene->ends, 1);
    scene->StartRoutine(scene->StartSequencedProcessImpl());
    EXPECT_EQ(scene->ends, 1);
    h.Step();
    EXPECT_EQ(scene->ends, 2);
    EXPECT_EQ(scene->endFrame, 2);
}

// A sequence cannot start on an inactive object: the call returns false, logs it and leaves no
// current sequencer.
TEST_F(SceneFixture, SequenceOnAnInactiveControllerFails) {
    h.Step();
    go->SetActive(false);
    LogCapture cap;
    EXPECT_FALSE(scene->StartSequencedProcess(nullptr, {[](Sequencer&, Sequencer::NextTriggerCallback) { return true; }}));
    EXPECT_EQ(scene->CurrentSequencer(), nullptr);
    EXPECT_TRUE(cap.Contains("Sequencer could not start"));
}

// The queue is sorted once, giving -1, 2, 5. The entry added while -1 runs has order -10 but comes
// last: it joins the same pass without being sorted in among the entries already under way.
TEST(SceneSingletons, SortedThenLateRegistrationsInOnePass) {
    std::vector<std::string> calls;
    Scene::RegisterSingleton(5, [&] { calls.push_back("five"); });
    Scene::RegisterSingleton(-1, [&] {
        calls.push_back("minus one");
        Scene::RegisterSingleton(-10, [&] { calls.push_back("late"); });
    });
    Scene::RegisterSingleton(2, [&] { calls.push_back("two"); });
    Scene::InitializeSingleton();
    EXPECT_EQ(calls, (std::vector<std::string>{"minus one", "two", "five", "late"}));
    EXPECT_EQ(Scene::PendingSingletonCount(), 0u);
    Scene::InitializeSingleton();  // empty: nothing
    EXPECT_EQ(calls.size(), 4u);
}

// The quit flag is static, so it is reset before the call to prove that Quit sets it, and
// afterwards so that later tests don't see it set.
TEST(SceneQuit, AsksTheMainLoopToEnd) {
    rt::Application::ResetQuit();
    Scene::Quit();
    EXPECT_TRUE(rt::Application::QuitRequested());
    rt::Application::ResetQuit();
}

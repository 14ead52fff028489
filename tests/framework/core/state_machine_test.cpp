/*
 * Checks how a state machine enters, updates and leaves its named states, and which changes it
 * refuses or postpones. States are registered first and then selected by name; updates come from
 * fixed steps, one per frame here, and receive the time since the state was entered. Callbacks
 * append to a shared list, so most tests compare one exact order of calls. Several cases separate
 * the current state from its stored name, because the name can outlive the state.
 */
#include "framework/core/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/game_object.h"
#include "runtime/core/time.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::StateMachine;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
constexpr float STEP = rt::Time::DEFAULT_FIXED_DELTA;  // one fixed step per frame

struct MachineFixture : ::testing::Test {
    Harness h;
    rt::GameObject* go = rt::GameObject::Create("Machine");
    StateMachine* sm = go->AddComponent<StateMachine>();
    std::vector<std::string> calls;

    // A state that records its enter, leave and every elapsed time it is given.
    void AddRecorded(const std::string& name, std::vector<double>* times = nullptr) {
        // The callbacks run long after this function returns, so they hold the name by value. The
        // vector is held by pointer and must outlive the machine's updates.
        sm->AddState(
            name,
            [this, name, times](double t) {
                calls.push_back(name + ".update");
                if (times) times->push_back(t);
                return true;
            },
            [this, name] { calls.push_back(name + ".enter"); }, [this, name] { calls.push_back(name + ".leave"); });
    }
    void Step(int n = 1) { h.Step(n, STEP); }
};
}  // namespace

// Ten steps of 0.02f sum to about 0.1999999955, just short of 0.2, so the condition first holds on
// the eleventh, at about 0.22. Code that waits for a round time has to expect that extra step.
TEST_F(MachineFixture, ElapsedTimeIsADoubleSumOfTheFloatStep) {
    std::vector<double> times;
    int fired = 0;
    sm->AddState("wait", [&](double t) {
        times.push_back(t);
        // Storing the count only while it is still 0 keeps the first update that reached the
        // limit.
        if (t >= 0.2 && fired == 0) fired = static_cast<int>(times.size());
        return false;
    });
    sm->SetState("wait");
    Step(12);
    ASSERT_EQ(times.size(), 12u);
    // The first update already includes its own step.
    EXPECT_EQ(times[0], static_cast<double>(0.02f));
    // 0.02f is a little below 0.02, so ten steps stay under 0.2.
    EXPECT_LT(times[9], 0.2);
    EXPECT_EQ(fired, 11);
}

// A null result here means no change was made, not an error. The state is neither left nor entered
// and its clock runs on: after three steps the next update gets four steps' time, not one.
TEST_F(MachineFixture, SettingTheCurrentStateAgainChangesNothing) {
    std::vector<double> times;
    AddRecorded("a", &times);
    ASSERT_NE(sm->SetState("a"), nullptr);
    Step(3);
    calls.clear();
    EXPECT_EQ(sm->SetState("a"), nullptr);
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_DOUBLE_EQ(times.back(), 4.0 * static_cast<double>(STEP));
}

// An unknown name also returns null, but is logged as an error under the object's name. The
// current state stays and keeps being updated.
TEST_F(MachineFixture, UnregisteredStateIsLoggedAndIgnored) {
    AddRecorded("a");
    sm->SetState("a");
    LogCapture cap;
    EXPECT_EQ(sm->SetState("nope"), nullptr);
    ASSERT_EQ(cap.Count("[Machine] Not registered state - nope"), 1u);
    EXPECT_NE(cap.Lines().back().text.find(" - ERROR] "), std::string::npos);
    EXPECT_EQ(sm->CurStateName(), "a");
    EXPECT_TRUE(sm->IsState("a"));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update"}));
}

// The change happens inside SetState, so the rest of a's update runs when b has already been
// entered. Code after such a call must not assume that its own state is still current.
TEST_F(MachineFixture, ChangeFromUpdateRunsLeaveAndEnterAtOnce) {
    std::vector<double> bTimes;
    AddRecorded("b", &bTimes);
    sm->AddState(
        "a",
        [&](double) {
            calls.push_back("a.update.begin");
            sm->SetState("b");
            calls.push_back("a.update.end");
            return true;
        },
        nullptr, [&] { calls.push_back("a.leave"); });
    sm->SetState("a");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update.begin", "a.leave", "b.enter", "a.update.end"}));
    // The new state gets no update in the frame of the change. Its time is still 0 and its first
    // update, a frame later, receives one step.
    EXPECT_EQ(sm->CurState()->StateTime(), 0.0);
    Step();
    ASSERT_EQ(bTimes.size(), 1u);
    EXPECT_EQ(bTimes[0], static_cast<double>(STEP));
}

// SetState returns the state that is current when it finishes, here b, which need not be the one
// asked for.
TEST_F(MachineFixture, EnterCallbackMayRedirect) {
    AddRecorded("b");
    sm->AddState("a", nullptr, [&] { sm->SetState("b"); });
    StateMachine::State* s = sm->SetState("a");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), "b");
    EXPECT_EQ(sm->m_curStateName, "b");
}

// Deactivating the object drops the state without its leave callback, so cleanup placed there does
// not run. The name lookup is then empty while IsState still matches the stored name, so a true
// result does not prove that a state is active. Reactivating does not resume it; it has to be set
// again.
TEST_F(MachineFixture, DisablingDropsTheStateButKeepsTheName) {
    AddRecorded("a");
    sm->SetState("a");
    calls.clear();
    go->SetActive(false);
    EXPECT_TRUE(calls.empty());  // no leave callback
    EXPECT_EQ(sm->CurStateName(), std::nullopt);
    EXPECT_EQ(sm->CurState(), nullptr);
    EXPECT_TRUE(sm->IsState("a"));
    go->SetActive(true);
    Step(3);
    EXPECT_TRUE(calls.empty());
    ASSERT_NE(sm->SetState("a"), nullptr);  // not current any more, so entered again
    EXPECT_EQ(calls, (std::vector<std::string>{"a.enter"}));
}

// With a time scale of 0, frames pass without fixed steps. The stopped frames are not made up
// later: the first update afterwards receives a single step.
TEST_F(MachineFixture, NoStepsWhileTimeIsStopped) {
    std::vector<double> times;
    AddRecorded("a", &times);
    sm->SetState("a");
    rt::Time::SetTimeScale(0);
    Step(10);
    // The scale is static and has to be back at 1 before the next step, or that step would not
    // update the state either.
    rt::Time::SetTimeScale(1);
    EXPECT_TRUE(times.empty());
    Step();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0], static_cast<double>(STEP));
}

// Pushing stores the current state, and popping returns to it through an ordinary change, with b's
// leave and a's enter. Popping an empty stack or pushing without a state does nothing.
TEST_F(MachineFixture, StackPushAndPop) {
    AddRecorded("a");
    AddRecorded("b");
    sm->PopState();  // empty: nothing
    sm->PushState();  // no current state: nothing
    EXPECT_EQ(sm->StackSize(), 0u);
    EXPECT_EQ(sm->CurState(), nullptr);

    sm->SetState("a");
    sm->PushState();
    sm->SetState("b");
    calls.clear();
    sm->PopState();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.leave", "a.enter"}));
    EXPECT_EQ(sm->StackSize(), 0u);

    // Popping the state that is current only shortens the stack.
    sm->PushState();
    calls.clear();
    sm->PopState();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sm->StackSize(), 0u);
    EXPECT_EQ(sm->CurStateName(), "a");
}

TEST_F(MachineFixture, AddTwiceKeepsTheFirstAndRemoveLeaves) {
    int first = 0, second = 0;
    ASSERT_NE(sm->AddState("a", [&](double) { return ++first > 0; }), nullptr);
    // The second registration returns null and its callback is dropped, so the first keeps being
    // called.
    EXPECT_EQ(sm->AddState("a", [&](double) { return ++second > 0; }), nullptr);
    sm->SetState("a");
    Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    EXPECT_FALSE(sm->RemoveState("missing"));
    AddRecorded("b");
    sm->SetState("b");
    calls.clear();
    // Removing the current state runs its leave callback and leaves the machine with no state,
    // though the stored name remains b. Setting b again then fails as unregistered.
    EXPECT_TRUE(sm->RemoveState("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"b.leave"}));
    EXPECT_EQ(sm->CurState(), nullptr);
    EXPECT_EQ(sm->m_curStateName, "b");
    LogCapture cap;
    EXPECT_EQ(sm->SetState("b"), nullptr);
    EXPECT_TRUE(cap.Contains("Not registered state - b"));
}

// The state is removed while its own update is still running, so the machine must cope with losing
// it before that callback returns. The second step then finds nothing to update.
TEST_F(MachineFixture, StateMayRemoveItselfFromItsUpdate) {
    sm->AddState("a", [&](double) { return sm->RemoveState("a"); });
    sm->SetState("a");
    Step(2);
    EXPECT_EQ(sm->CurState(), nullptr);
}

namespace {
// Registers its states when created, as the sub-scenes do.
class Flow : public StateMachine {
public:
    int preCount = 0, postCount = 0;
    bool initResult = true;
    void PreInitialize() override {
        StateMachine::PreInitialize();
        ++preCount;
        AddState("idle");
    }
    // The base initialization runs first, so a false flag makes the whole result fail even when
    // the base succeeded.
    bool Initialize() override { return StateMachine::Initialize() && initResult; }
    void PostInitialize() override { ++postCount; }
};
}  // namespace

// Adding the component to an active object initializes it within that call, so the counters are
// already 1 on the next line.
TEST(StateMachineInit, RunsOnceWhenCreatedAndPostOnlyOnSuccess) {
    Harness h;
    LogCapture cap;
    auto* a = rt::GameObject::Create("A")->AddComponent<Flow>();
    EXPECT_EQ(a->preCount, 1);
    EXPECT_EQ(a->postCount, 1);
    EXPECT_TRUE(a->Initialized());
    EXPECT_NE(a->SetState("idle"), nullptr);
    EXPECT_TRUE(cap.Contains("PreInitialize state machine."));
    EXPECT_TRUE(cap.Contains("[A] Set state: idle"));

    // Created inactive to postpone initialization until the flag is set. Activation then runs the
    // first phase, the failed result follows, and the last phase is skipped.
    auto* go = rt::GameObject::Create("B", nullptr, false);
    auto* b = go->AddComponent<Flow>();
    b->initResult = false;
    go->SetActive(true);
    EXPECT_EQ(b->preCount, 1);
    EXPECT_EQ(b->postCount, 0);
}

// A leave callback that changes state used to leave the same state again without end.
TEST_F(MachineFixture, ChangesAskedWhileLeavingWaitUntilTheLeaveIsOver) {
    // The leave callback asks for c while the change to b is under way. The request is only
    // remembered, which is why the current name is still a right after it.
    sm->AddState("a", nullptr, [this] { calls.push_back("a.enter"); }, [this] {
        calls.push_back("a.leave");
        sm->SetState("c");
        EXPECT_EQ(sm->CurStateName(), "a");  // still leaving a
    });
    AddRecorded("b");
    AddRecorded("c");
    sm->SetState("a");
    calls.clear();
    StateMachine::State* now = sm->SetState("b");
    // The change to b is completed first, including its enter callback, and only then is b left
    // for c. The call returns c, the state where everything settled.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.leave", "b.enter", "b.leave", "c.enter"}));
    EXPECT_EQ(now, sm->CurState());
    EXPECT_EQ(sm->CurStateName(), "c");
    // Asking for the state being entered, or from RemoveState's leave, behaves the same.
    sm->SetState("a");
    calls.clear();
    // A change asked for during removal is carried out too, so the machine ends in c rather than
    // with no state.
    EXPECT_TRUE(sm->RemoveState("a"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.leave", "c.enter"}));
    EXPECT_EQ(sm->CurStateName(), "c");
}

// The first SetState leaves nothing and settles in a. Asking for c then leaves a, which asks for
// b; entering c is followed by leaving it, which asks for a, and so on round the ring. The machine
// has to stop this itself and log it.
TEST_F(MachineFixture, LeaveCallbacksThatAskForEverMoreChangesAreCutShort) {
    // Each state's leave asks for the next: a → b → c → a ... never settles.
    const char* next[] = {"b", "c", "a"};
    for (int i = 0; i < 3; ++i) {
        const std::string name(1, char('a' + i));
        sm->AddState(name, nullptr, [this, name] { calls.push_back(name); }, [this, n = next[i]] { sm->SetState(n); });
    }
    sm->SetState("a");
    testing_support::LogCapture log;
    sm->SetState("c");
    EXPECT_TRUE(log.Contains("Too many state changes asked while leaving"));
    // The list holds one entry for each state entered. The bound of 40 is loose: it shows that the
    // chain ends, not the exact limit.
    EXPECT_LT(calls.size(), 40u);
    // Cutting the chain short still leaves the machine in some state.
    EXPECT_TRUE(sm->CurState());
}

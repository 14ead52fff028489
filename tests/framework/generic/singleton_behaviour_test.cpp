/*
 * Exercises the one-instance-per-type registration of manager components and the single pass,
 * Scene::InitializeSingleton, that initializes them. The managers append their object's name to a
 * shared list through a global pointer, which the fixture sets and clears, so the list shows who
 * was initialized and in what order. Tests build managers with MakeManager, run the pass or
 * destroy objects, then compare the list, the registered instance and the log.
 */
#include "framework/generic/singleton_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/scene.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::Scene;
using Kestu::Generic::SingletonBehaviour;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
// Null outside a fixture, in which case OnInitialize records nothing.
std::vector<std::string>* g_calls = nullptr;

template <class Self>
class Recorded : public SingletonBehaviour<Self> {
protected:
    void OnInitialize() override {
        // The base class depends on Self, so gameObject() is found only through this->.
        if (g_calls) g_calls->push_back(this->gameObject().Name());
    }
};

class ManagerA : public Recorded<ManagerA> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.ManagerA"; }
};
class ManagerB : public Recorded<ManagerB> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.ManagerB"; }
};
class ManagerC : public Recorded<ManagerC> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.ManagerC"; }
};
// Creates another manager from its own initialization.
class ManagerD : public Recorded<ManagerD> {
public:
    static constexpr std::string_view ClassName() { return "Kestu.Test.ManagerD"; }

protected:
    void OnInitialize() override {
        Recorded<ManagerD>::OnInitialize();
        // C joins while the pass is already running, and the same pass must still reach it.
        rt::GameObject::Create("C")->AddComponent<ManagerC>();
    }
};

// The order is read when the object wakes, so it is set while the object is off.
template <class T>
T* MakeManager(const std::string& name, int order = -1) {
    auto* go = rt::GameObject::Create(name, nullptr, false);
    auto* m = go->AddComponent<T>();
    m->SetInitializeOrder(order);
    go->SetActive(true);
    return m;
}

struct SingletonFixture : ::testing::Test {
    Harness h;
    std::vector<std::string> calls;
    // The destructor clears the pointer before any member goes. The harness outlives the list,
    // because members are destroyed in reverse order, so nothing it tears down can write to a dead
    // vector.
    SingletonFixture() { g_calls = &calls; }
    ~SingletonFixture() override { g_calls = nullptr; }
};
}  // namespace

TEST_F(SingletonFixture, InitializedInAscendingOrderWithLateOnesAfter) {
    // Orders 5, -1 and 0 must come out as D (-1), B (0), A (5). C, created by D during the pass,
    // comes last even though D ran first.
    MakeManager<ManagerA>("A", 5);
    MakeManager<ManagerD>("D", -1);
    MakeManager<ManagerB>("B", 0);
    LogCapture cap;
    Scene::InitializeSingleton();
    EXPECT_EQ(calls, (std::vector<std::string>{"D", "B", "A", "C"}));
    EXPECT_EQ(Scene::PendingSingletonCount(), 0u);
    EXPECT_TRUE(cap.Contains("Initialize Singleton: Kestu.Test.ManagerD"));
    EXPECT_TRUE(cap.Contains("Initialize Singleton: Kestu.Test.ManagerC"));
}

TEST_F(SingletonFixture, DuplicateIsReportedIgnoredAndItsEndLeavesTheInstance) {
    ManagerA* first = MakeManager<ManagerA>("first");
    LogCapture cap;
    ManagerA* second = MakeManager<ManagerA>("second");
    EXPECT_EQ(cap.Count("Already allocated instance. Instance type: Kestu.Test.ManagerA"), 1u);
    EXPECT_EQ(ManagerA::Instance(), first);
    EXPECT_FALSE(second->IsRegisteredInstance());

    Scene::InitializeSingleton();
    // The duplicate is left out of the pass as well as out of the slot.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

    cap.Clear();
    // DestroyImmediate takes effect inside the call, so no step is needed before the checks.
    rt::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(ManagerA::Instance(), first);
    EXPECT_FALSE(cap.Contains("Destroyed singletone"));

    rt::Object::Destroy(&first->gameObject());
    EXPECT_TRUE(ManagerA::IsValidInstance());  // destruction waits for the end of the frame
    h.Step();
    EXPECT_FALSE(ManagerA::IsValidInstance());
    EXPECT_TRUE(cap.Contains("Destroyed singletone - first"));
    // The slot is free again for the next scene's manager.
    ManagerA* next = MakeManager<ManagerA>("next");
    EXPECT_EQ(ManagerA::Instance(), next);
}

TEST_F(SingletonFixture, ManagerDestroyedBeforeThePassIsNotCalled) {
    ManagerA* a = MakeManager<ManagerA>("A");
    MakeManager<ManagerB>("B");
    rt::Object::Destroy(&a->gameObject());
    // The step completes the deferred destruction, so the pass starts with A gone and must skip
    // it.
    h.Step();
    Scene::InitializeSingleton();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(SingletonFixture, MissingInstanceIsOneFatalLinePerAccess) {
    LogCapture cap;
    // IsValidInstance asks silently, while Instance logs one line each time it finds nothing,
    // hence one line after the first access and two after the second.
    EXPECT_FALSE(ManagerB::IsValidInstance());
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_EQ(ManagerB::Instance(), nullptr);
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_NE(cap.Lines()[0].text.find(" - FATAL] Invalid instance - Kestu.Test.ManagerB"), std::string::npos);
    EXPECT_EQ(ManagerB::Instance(), nullptr);
    EXPECT_EQ(cap.Lines().size(), 2u);
    ManagerB::ResetSystem();  // nothing to reset, nothing said
    EXPECT_EQ(cap.Lines().size(), 2u);
}

TEST_F(SingletonFixture, ResetRunsTheResetHandler) {
    MakeManager<ManagerB>("B");
    LogCapture cap;
    ManagerB::ResetSystem();
    EXPECT_TRUE(cap.Contains("Reset singletone - B"));
}

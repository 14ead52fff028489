/*
 * Drives the engine frame by frame and checks when component callbacks, fixed steps and hooks run.
 * Recorder components append entries such as "A.Update" to the vector that g_events points at, and
 * the tests compare that list between steps. The fixture sets the pointer before the test body and
 * clears it afterwards, so a Recorder needs a test that uses the fixture. Enabling and disabling
 * take effect at once, while Destroy waits for the end of the next Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/behaviour.h"
#include "runtime/core/time.h"
#include "support/harness.h"

using testing_support::Harness;

namespace {
std::vector<std::string>* g_events = nullptr;

class Recorder : public rt::Behaviour {
public:
    explicit Recorder(std::string tag) : m_tag(std::move(tag)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    // Counted instead of logged, so the event lists don't depend on how many fixed steps fall into
    // a frame.
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    int fixedSteps = 0;

private:
    void Log(const char* what) { g_events->push_back(m_tag + "." + what); }
    std::string m_tag;
};

// Spawns another recorder from its Update on the first frame.
class Spawner : public rt::Behaviour {
public:
    void Update() override {
        if (!done) {
            done = true;
            auto* go = rt::GameObject::Create("child");
            go->AddComponent<Recorder>("B");
        }
    }
    bool done = false;
};

// Has no callbacks, so the live count test can use it without the fixture, while g_events is null.
class Still : public rt::Behaviour {};

struct EventsFixture : ::testing::Test {
    std::vector<std::string> events;
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
};
}  // namespace

using Lifecycle = EventsFixture;

TEST_F(Lifecycle, OrderAcrossInstantiateDisableAndDestroy) {
    Harness h;
    auto* go = rt::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("A");
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
    events.clear();
    go->SetActive(false);
    h.Step();
    go->SetActive(true);
    // The step between the two calls logs nothing, and coming back brings no second Awake.
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
    events.clear();
    r->SetEnabled(false);
    r->SetEnabled(true);
    rt::Object::Destroy(go);
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));
    rt::Ref<rt::GameObject> ref(go);
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    h.Step();
    // The doomed object still gets Update and LateUpdate before it goes. Start is missing because
    // it already ran once; switching the component off and on doesn't repeat it.
    EXPECT_EQ(events, (std::vector<std::string>{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate",
                                                "A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    Harness h;
    auto* go = rt::GameObject::Create("a", nullptr, false);
    go->AddComponent<Recorder>("A");
    h.Step();
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    Harness h;
    rt::GameObject::Create("s")->AddComponent<Spawner>();
    h.Step();
    // The child was made in the middle of the Update phase and gets no LateUpdate in that frame
    // either; Start opens its next one.
    EXPECT_EQ(events, (std::vector<std::string>{"B.Awake", "B.OnEnable"}));
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    Harness h;
    auto* parent = rt::GameObject::Create("p");
    auto* child = rt::GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("C");
    events.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Only the parent was switched off: the child's own flag stays true, so detaching it is enough
    // to make it active again.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"C.OnDisable"}));
    child->transform().SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(LiveCount, FollowsObjectsAndComponentsUntilDeferredDestruction) {
    Harness h;
    // Taken after the harness exists, so whatever that creates itself isn't part of the
    // difference.
    const std::size_t before = rt::Object::LiveCount();
    auto* parent = rt::GameObject::Create("p");
    rt::GameObject::Create("c", &parent->transform())->AddComponent<Still>();
    EXPECT_EQ(rt::Object::LiveCount(), before + 3);  // two objects and a component
    rt::Object::Destroy(parent);
    EXPECT_EQ(rt::Object::LiveCount(), before + 3);  // until the end of the frame
    h.Step();
    EXPECT_EQ(rt::Object::LiveCount(), before);
}

using FrameTime = EventsFixture;

TEST_F(FrameTime, FixedStepsFollowScaledTime) {
    Harness h;
    auto* r = rt::GameObject::Create("a")->AddComponent<Recorder>("A");
    h.Step(60);  // one second
    // Fixed steps are a fiftieth of a second apart, so one second gives 50. With a time scale of 0
    // the count stands still while unscaled time goes on to 2 s.
    EXPECT_EQ(r->fixedSteps, 50);
    rt::Time::SetTimeScale(0);
    h.Step(60);
    EXPECT_EQ(r->fixedSteps, 50);
    EXPECT_FLOAT_EQ(rt::Time::UnscaledTime(), 2.0f);
    EXPECT_NEAR(rt::Time::TimeSinceStart(), 1.0f, 1e-5);
    rt::Time::SetTimeScale(1);
    h.Step(1, 1.0f);  // a stall is clamped to 0.1 s
    EXPECT_FLOAT_EQ(rt::Time::UnscaledDeltaTime(), 0.1f);
    // The clamped 0.1 s holds five steps of 0.02 s, so 50 + 5; the full second would have given
    // 100.
    EXPECT_EQ(r->fixedSteps, 55);
}

TEST(EngineHooks, AHookRemovedWhileHooksRunLeavesTheOthersRunning) {
    testing_support::Harness h;
    rt::Engine& e = h.Engine();
    std::vector<std::string> ran;
    int first = 0, second = 0;
    // The hooks capture the ids by reference, since AddHook returns an id only after its lambda is
    // made; both are set before Step runs a hook.
    first = e.AddHook(rt::EnginePhase::Draw, [&] {
        ran.push_back("first");
        e.RemoveHook(first);  // itself
    });
    second = e.AddHook(rt::EnginePhase::Draw, [&] {
        ran.push_back("second");
        // Counts on ids being handed out one after the other. In the second frame that hook is
        // already gone, and removing it again changes nothing.
        e.RemoveHook(second + 1);  // the one after it
    });
    e.AddHook(rt::EnginePhase::Draw, [&] { ran.push_back("third"); });
    e.AddHook(rt::EnginePhase::Draw, [&] { ran.push_back("fourth"); });
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "fourth"}));
    ran.clear();
    h.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "fourth"}));
}

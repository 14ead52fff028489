/*
 * Drives scene loading and the object hierarchy through a Harness, which advances the engine frame
 * by frame. A registered scene has an optional preparation, whose std::any result is handed to a
 * build function that creates the objects. A load waits at 0.9 until activation is allowed, then
 * swaps scenes at the end of a frame. The hierarchy test follows transforms through reparenting
 * and cloning.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/core/async_operation.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/scene.h"
#include "runtime/core/time.h"
#include "support/harness.h"
#include "support/log_capture.h"

using testing_support::Harness;

TEST(SceneLoading, HeldActivationStopsAtNinetyPercentAndPersistentRootsSurvive) {
    Harness h;
    auto& engine = h.Engine();
    int built = 0;
    // The preparation's result must arrive unchanged in the build function; `built` shows when and
    // how often that one runs.
    engine.RegisterScene("Main", {[] { return std::any(std::string("parsed")); },
                                  [&](rt::Scene&, std::any& prepared) {
                                      EXPECT_EQ(std::any_cast<std::string>(prepared), "parsed");
                                      ++built;
                                      rt::GameObject::Create("main-root");
                                  }});
    auto* keeper = rt::GameObject::Create("manager");
    auto* child = rt::GameObject::Create("child-of-manager", &keeper->transform());
    auto* plain = rt::GameObject::Create("plain");
    // The load destroys some of these objects, after which raw pointers would dangle. A Ref turns
    // false instead, so it can still be asked.
    rt::Ref<rt::GameObject> keeperRef(keeper), childRef(child), plainRef(plain);
    {
        testing_support::LogCapture cap;
        // The refused call leaves the child unmarked; it survives later because its parent does.
        rt::GameObject::DontDestroyOnLoad(child);  // only roots persist
        EXPECT_TRUE(cap.Contains("only works for root objects"));
    }
    rt::GameObject::DontDestroyOnLoad(keeper);

    auto op = engine.LoadSceneAsync("Main");
    ASSERT_TRUE(op);
    // Must come before the first step, or a quick preparation could let the scene activate inside
    // the loop below.
    op->SetAllowSceneActivation(false);
    // Preparation runs on a worker thread: give it real time.
    for (int i = 0; i < 2000 && op->Progress() < 0.9f; ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    // Further frames change nothing while activation is held: the old objects live on and the
    // build function has not run.
    h.Step(5);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(plainRef);

    op->SetAllowSceneActivation(true);
    h.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Main");
    EXPECT_FALSE(plainRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    // The manager is alive but not listed here: the new scene's roots hold just what its build
    // function made.
    ASSERT_EQ(engine.ActiveScene().RootObjects().size(), 1u);
    EXPECT_EQ(engine.ActiveScene().RootObjects()[0]->Name(), "main-root");
}

namespace {
// Notes the frame of its Start.
struct StartFrame : rt::Behaviour {
    long long* frame;
    // The pointer leads to a variable of the test, which stays at -1 until Start has run.
    explicit StartFrame(long long* f) : frame(f) {}
    void Start() override { *frame = rt::Time::FrameCount(); }
};
}  // namespace

TEST(SceneLoading, APreparationAheadIsTakenOverReadyAndTheSceneStartsInTheFrameItActivates) {
    Harness h;
    auto& engine = h.Engine();
    // Atomic because the preparation runs on a worker thread while the test reads the count.
    std::atomic<int> prepared{0};
    long long started = -1;
    engine.RegisterScene("Main", {[&] {
                                      ++prepared;
                                      return std::any(1);
                                  },
                                  [&](rt::Scene&, std::any&) {
                                      rt::GameObject::Create("root")->AddComponent<StartFrame>(&started);
                                  }});
    EXPECT_FALSE(engine.PrepareScene("Nope"));
    ASSERT_TRUE(engine.PrepareScene("Main"));
    while (!engine.ScenePrepared("Main")) std::this_thread::yield();
    h.Step();  // frame 1

    auto op = engine.LoadSceneAsync("Main");
    ASSERT_TRUE(op);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f) << "ready at once";
    EXPECT_FALSE(engine.ScenePrepared("Main")) << "taken over";
    // Progress is already 0.9 here, so without this the next step would activate the scene and
    // frame 4 below would not hold.
    op->SetAllowSceneActivation(false);
    h.Step(2);
    EXPECT_EQ(started, -1);
    op->SetAllowSceneActivation(true);
    h.Step();  // frame 4 activates it and starts its objects at its end
    EXPECT_TRUE(op->IsDone());
    // One frame before the load, two held and one to activate: 1 + 2 + 1 = 4.
    EXPECT_EQ(started, 4);
    EXPECT_EQ(prepared.load(), 1) << "not prepared a second time";
}

TEST(SceneLoading, TheFirstSceneLoadedBetweenFramesIsThereAtOnce) {
    Harness h;
    auto& engine = h.Engine();
    long long started = -1;
    // A null preparation is allowed; there is then nothing to wait for but the build.
    engine.RegisterScene("First", {nullptr, [&](rt::Scene&, std::any&) {
                                       rt::GameObject::Create("root")->AddComponent<StartFrame>(&started);
                                   }});
    engine.RegisterScene("Second", {nullptr, [](rt::Scene&, std::any&) { rt::GameObject::Create("second"); }});
    // No scene is active yet, so the objects are built inside this call, yet their Start waits for
    // frame 1.
    ASSERT_TRUE(engine.LoadScene("First"));
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    EXPECT_EQ(started, -1) << "started in a frame, not before one";
    h.Step();
    EXPECT_EQ(started, 1);
    // With a scene there, a load waits for the end of the frame as always.
    ASSERT_TRUE(engine.LoadScene("Second"));
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    h.Step();
    EXPECT_EQ(engine.ActiveScene().Name(), "Second");
}

TEST(SceneLoading, UnknownSceneIsReported) {
    Harness h;
    testing_support::LogCapture cap;
    EXPECT_EQ(h.Engine().LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(cap.Contains("Nope"));
}

namespace {
// Counts Awake calls. Clone passes on the same pointer, so originals and copies add to one tally.
struct Counter : rt::Behaviour {
    int* clones;
    explicit Counter(int* c) : clones(c) {}
    void Awake() override { ++*clones; }
    std::unique_ptr<rt::Component> Clone() const override { return std::make_unique<Counter>(clones); }
};
}  // namespace

TEST(Hierarchy, FindSiblingsReparentAndClone) {
    Harness h;
    auto* root = rt::GameObject::Create("root");
    auto* a = rt::GameObject::Create("a", &root->transform());
    auto* b = rt::GameObject::Create("b", &root->transform());
    auto* c = rt::GameObject::Create("c", &b->transform());
    EXPECT_EQ(root->transform().Find("b/c"), &c->transform());
    EXPECT_EQ(root->transform().Find("b/x"), nullptr);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(0), &b->transform());
    // With a moved behind b, the order is b, a, and a has index 1.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);

    root->transform().SetLocalPosition({1, 2, 0});
    root->transform().SetLocalScale({2, 2, 2});
    c->transform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its offset: 1 + 2 * 1 = 3 in x, 2 + 2 * 0 = 2 in y.
    EXPECT_EQ(c->transform().Position(), glm::vec3(3, 2, 0));
    // Without a parent, local and world values coincide, so keeping the pose rewrites the local
    // position from (1, 0, 0) to (3, 2, 0) and the scale to 2.
    c->transform().SetParent(nullptr, true);  // world pose kept
    EXPECT_EQ(c->transform().Position(), glm::vec3(3, 2, 0));
    EXPECT_EQ(c->transform().LossyScale(), glm::vec3(2, 2, 2));
    c->transform().SetParent(&a->transform(), false);  // local values kept
    EXPECT_EQ(c->transform().LocalPosition(), glm::vec3(3, 2, 0));

    int awakes = 0;
    c->AddComponent<Counter>(&awakes);
    auto* copy = rt::GameObject::Instantiate(*a);
    // One Awake from AddComponent on c, one from the copy of c made along with a.
    EXPECT_EQ(awakes, 2);
    ASSERT_EQ(copy->transform().ChildCount(), 1);
    EXPECT_NE(copy->transform().GetChild(0)->gameObject().GetComponent<Counter>(), nullptr);
    // The copy is not placed under root, so only the original counter is found there.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 1u);
}

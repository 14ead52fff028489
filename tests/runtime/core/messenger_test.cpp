/*
 * Checks how Messenger keeps listeners by event name and calls them in the order they were added.
 * Its state is shared by the whole program and many listeners capture a test's local variables by
 * reference, so the fixture clears it after each test. Listeners go away by id, by owner, or when
 * the component that owns them is destroyed. Two tests change the list in the middle of a
 * broadcast.
 */
#include "runtime/core/messenger.h"

#include <gtest/gtest.h>

#include "runtime/core/behaviour.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using rt::Messenger;
using testing_support::LogCapture;

namespace {
struct MessengerTest : ::testing::Test {
    void TearDown() override { Messenger::Cleanup(); }
};
}  // namespace

TEST_F(MessengerTest, RequiredBroadcastWithoutListenerLogsAndGoesOn) {
    LogCapture cap;
    Messenger::Broadcast("SHOW_HINT");
    ASSERT_EQ(cap.Lines().size(), 1u);
    EXPECT_EQ(cap.Lines()[0].text, "Broadcasting message SHOW_HINT but no listener found.");
    EXPECT_EQ(cap.Lines()[0].channel, rt::LogChannel::Error);
    cap.Clear();
    // Optional mode is for events that may have no listener: nothing is logged then.
    Messenger::Broadcast("RESUME", Messenger::Mode::Optional);
    Messenger::Broadcast<int>("UPDATE_DROP_COUNT", 3, Messenger::Mode::Optional);
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(MessengerTest, TypedArgumentReachesEveryListenerInOrder) {
    std::vector<int> got;
    Messenger::AddListener<int>("UPDATE_DROP_COUNT", [&](int v) { got.push_back(v); });
    Messenger::AddListener<int>("UPDATE_DROP_COUNT", [&](int v) { got.push_back(v * 10); });
    Messenger::Broadcast<int>("UPDATE_DROP_COUNT", 4);
    EXPECT_EQ(got, (std::vector<int>{4, 40}));
}

TEST_F(MessengerTest, RemovalByOwnerAndIdAlsoDuringABroadcast) {
    int a = 0, b = 0, owner = 0;
    Messenger::ListenerId idA = 0;
    idA = Messenger::AddListener("E", [&] {
        ++a;
        Messenger::RemoveListener(idA);  // removing itself mid-broadcast
        Messenger::AddListener("E", [&] { b += 100; });  // waits for the next broadcast
    });
    // The owner is just an address to find the listener by, here that of a plain int, handed back
    // to RemoveListener below.
    Messenger::AddListener("E", [&] { ++b; }, &owner);
    Messenger::Broadcast("E");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    Messenger::RemoveListener("E", &owner);
    Messenger::Broadcast("E");
    EXPECT_EQ(a, 1);
    // Only the listener added during the first broadcast is left, after the self-removal and the
    // removal by owner: 1 + 100 = 101.
    EXPECT_EQ(b, 101);
    EXPECT_EQ(Messenger::ListenerCount("E"), 1u);
}

TEST_F(MessengerTest, MismatchedSignatureIsRefused) {
    LogCapture cap;
    Messenger::AddListener("E", [] {});
    // The first listener fixed "E" as an event without arguments, so one taking an int is refused
    // with id 0.
    EXPECT_EQ(Messenger::AddListener<int>("E", [](int) {}), 0u);
    EXPECT_TRUE(cap.Contains("inconsistent signature"));
    cap.Clear();
    Messenger::Broadcast<int>("E", 1);
    EXPECT_TRUE(cap.Contains("signature"));
}

namespace {
// Listens from Awake with itself as owner and never unregisters by hand. The extra base puts the
// behaviour part at another address than the object, as a screen with a mixin would.
struct Mixin {
    virtual ~Mixin() = default;
    int padding = 0;
};
struct Hearer : Mixin, rt::Behaviour {
    explicit Hearer(std::vector<std::string>* log, std::string tag) : m_log(log), m_tag(std::move(tag)) {}
    void Awake() override {
        // The two listeners name the same component through different pointers: this one is the
        // whole Hearer, which starts with its Mixin part, and the cast below gives the Behaviour
        // part further on. Destruction has to find both, or a dead component would be called.
        Messenger::AddListener("E", [this] { m_log->push_back(m_tag); }, this);
        Messenger::AddListener<int>("N", [this](int) { m_log->push_back(m_tag + "#"); }, static_cast<rt::Behaviour*>(this));
    }
    std::vector<std::string>* m_log;
    std::string m_tag;
};
}  // namespace

TEST_F(MessengerTest, DestroyedListenerIsNeverCalled) {
    testing_support::Harness h;
    std::vector<std::string> log;
    auto* a = rt::GameObject::Create("A");
    a->AddComponent<Hearer>(&log, "a");
    auto* b = rt::GameObject::Create("B");
    b->AddComponent<Hearer>(&log, "b");
    h.Step();
    rt::Object::Destroy(a);  // deferred: still alive until the frame ends
    Messenger::Broadcast("E");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    h.Step();
    log.clear();
    Messenger::Broadcast("E");
    Messenger::Broadcast<int>("N", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b#"}));
    EXPECT_EQ(Messenger::ListenerCount("E"), 1u);
    // The object lives on here, so the listeners must go with the component and not with the
    // object.
    rt::Object::DestroyImmediate(b->GetComponent<Hearer>());  // the component alone
    EXPECT_EQ(Messenger::ListenerCount("E"), 0u);
    EXPECT_EQ(Messenger::ListenerCount("N"), 0u);
}

TEST_F(MessengerTest, ListenerDestroyedDuringTheBroadcastIsSkipped) {
    testing_support::Harness h;
    std::vector<std::string> log;
    rt::GameObject* victim = nullptr;
    // The first listener destroys the later one's object, then its own, mid-broadcast.
    auto* killer = rt::GameObject::Create("Killer");
    // The AddComponent in the argument list runs before AddListener itself, so "k" is registered
    // first through Awake, then this listener, then the victim's. The victim pointer is still null
    // now; it is captured by reference and set before the broadcast.
    Messenger::AddListener("E", [&] {
        log.push_back("killer");
        rt::Object::DestroyImmediate(victim);
        rt::Object::DestroyImmediate(killer);
    }, killer->AddComponent<Hearer>(&log, "k"));
    victim = rt::GameObject::Create("Victim");
    victim->AddComponent<Hearer>(&log, "victim");
    h.Step();
    Messenger::Broadcast("E");
    // "k" heard first (registered in Awake), then the killer; the victim never.
    EXPECT_EQ(log, (std::vector<std::string>{"k", "killer"}));
    log.clear();
    // Optional, because the two destructions left no listener and a required broadcast would log
    // an error.
    Messenger::Broadcast("E", Messenger::Mode::Optional);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Messenger::ListenerCount("E"), 0u);
}

#include "runtime/core/messenger.h"

#include <gtest/gtest.h>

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
    Messenger::AddListener("E", [&] { ++b; }, &owner);
    Messenger::Broadcast("E");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    Messenger::RemoveListener("E", &owner);
    Messenger::Broadcast("E");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 101);
    EXPECT_EQ(Messenger::ListenerCount("E"), 1u);
}

TEST_F(MessengerTest, MismatchedSignatureIsRefused) {
    LogCapture cap;
    Messenger::AddListener("E", [] {});
    EXPECT_EQ(Messenger::AddListener<int>("E", [](int) {}), 0u);
    EXPECT_TRUE(cap.Contains("inconsistent signature"));
    cap.Clear();
    Messenger::Broadcast<int>("E", 1);
    EXPECT_TRUE(cap.Contains("signature"));
}

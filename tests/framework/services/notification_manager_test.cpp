#include "framework/services/notification_manager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "framework/core/options.h"
#include "framework/platform/desktop_services.h"
#include "runtime/core/game_object.h"
#include "service_fixture.h"
#include "support/log_capture.h"

using Kestu::NotificationManager;
using Kestu::Options;
using Kestu::Sys::DesktopNotifications;
using services_test::ServiceFixture;
using testing_support::LogCapture;

namespace {

struct ReminderTest : ServiceFixture {
    NotificationManager* reminders = nullptr;
    rt::DateTime now{2026, 5, 4, 10, 30, 0};
    ReminderTest() {
        rt::Clock::SetOverride(now);
        Install();
        reminders = rt::GameObject::Create("Reminders")->AddComponent<NotificationManager>();
        reminders->m_titleId = "noti_title";
        reminders->m_messageIds = {"m1", "m2", "m3"};
        reminders->m_afterDays = {1, 3, 7};
    }
    // The clock override is process-wide, so it has to be lifted here or later tests would run at
    // the pinned time.
    ~ReminderTest() override { rt::Clock::SetOverride(std::nullopt); }
    // Reads the whole file again on each call, so counts include everything written since the file
    // was made. A file that can't be opened gives an empty list.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(DesktopNotifications::File());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(ReminderTest, StartCancelsThenSchedulesOnePerDelay) {
    LogCapture cap;
    reminders->Initialize(nullptr);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["action"], "channel");
    EXPECT_EQ(lines[0]["id"], "dururavevuz");
    EXPECT_EQ(lines[0]["name"], "Default Channel");
    EXPECT_EQ(lines[0]["description"], "Generic notification");
    EXPECT_EQ(lines[1]["action"], "cancel_all");
    const char* fires[] = {"2026-05-05T10:30:00", "2026-05-07T10:30:00", "2026-05-11T10:30:00"};
    for (int i = 0; i < 3; ++i) {
        // The first two lines are the channel and the cancel, so reminder i sits at 2 + i and
        // carries id 100 + i.
        EXPECT_EQ(lines[2 + i]["id"], 100 + i);
        EXPECT_EQ(lines[2 + i]["fire"], fires[i]);
        EXPECT_EQ(lines[2 + i]["smallIcon"], "small");
        EXPECT_EQ(lines[2 + i]["largeIcon"], "large");
    }
    EXPECT_TRUE(cap.Contains("Register local notifications - RELEASE"));
}

TEST_F(ReminderTest, TestModeCountsTwentyFourSecondsADay) {
    reminders->m_isTestMode = true;
    LogCapture cap;
    reminders->RegisterNotifications();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    // A delay of 1 day becomes 24 seconds; the last one, 7 days, becomes 168 seconds, which is
    // 2:48 after 10:30:00.
    EXPECT_EQ(lines[1]["fire"], "2026-05-04T10:30:24");
    EXPECT_EQ(lines[3]["fire"], "2026-05-04T10:32:48");
    EXPECT_TRUE(cap.Contains("Register local notifications - TEST"));
}

TEST_F(ReminderTest, OffMeansNothingScheduledAndTheMessageDrawIsSeedable) {
    Options::SetAllowNotification(false);
    reminders->Initialize(nullptr);
    EXPECT_EQ(Lines().size(), 1u) << "the channel only";
    Options::SetAllowNotification(true);

    const auto draw = [&] {
        // The file is removed so that only this round is read, and the generator is seeded again
        // so that both rounds draw from the same starting state.
        std::filesystem::remove(DesktopNotifications::File());
        reminders->MessageRandom().InitState(7);
        reminders->RegisterNotifications();
        std::vector<std::string> texts;
        for (const auto& l : Lines())
            if (l["action"] == "schedule") texts.push_back(l["text"]);
        return texts;
    };
    EXPECT_EQ(draw(), draw());
}

TEST_F(ReminderTest, NoMessagesIsLoggedNotACrash) {
    reminders->m_messageIds.clear();
    LogCapture cap;
    reminders->RegisterNotifications();
    EXPECT_TRUE(cap.Contains("no message ids are configured"));
    EXPECT_EQ(Lines().size(), 1u) << "the earlier reminders are still cancelled";
}

}  // namespace

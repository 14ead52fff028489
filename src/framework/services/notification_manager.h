#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "runtime/core/date_time.h"
#include "runtime/core/random.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Reminders that invite the player back: each scheduling cancels every earlier one and schedules
// one per configured delay, counted from now, with a message picked at random.
class NotificationManager : public Generic::SystemBehaviour<NotificationManager> {
public:
    RT_COMPONENT(NotificationManager);
    static constexpr std::string_view ClassName() { return "Kestu.NotificationManager"; }
    static constexpr int32_t ID_BASE = 100;

    std::string m_channelId = "dururavevuz";
    std::string m_channelName = "Default Channel";
    std::string m_titleId;
    std::vector<std::string> m_messageIds;
    std::vector<int32_t> m_afterDays;
    bool m_isTestMode = false;

    // Registers the channel and, with notifications allowed, schedules; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override;
    void RegisterNotificationChannel();
    void RegisterNotifications();
    void RegisterNotification(int32_t id, const std::string& title, const std::string& message, rt::DateTime fireDateTime);
    void UnregisterNotifications();

    // The draw of the messages (tests seed it).
    rt::Random& MessageRandom() { return m_random; }

private:
    rt::Random m_random{static_cast<uint32_t>(rt::Clock::UtcNow().Ticks())};
};

}  // namespace Kestu

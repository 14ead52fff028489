#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/date_time.h"

namespace Kestu::Sys {

enum class NotificationImportance : int32_t { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    bool canBypassDnd = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    rt::DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
};

// The local-notification service. The service installed by default has none: nothing is
// scheduled. The desktop installs one that writes what it would schedule to a log file.
class NotificationService {
public:
    virtual ~NotificationService() = default;

    static NotificationService& Current();
    static void Install(std::unique_ptr<NotificationService> service);

    virtual void RegisterChannel(const NotificationChannel& channel) {}
    virtual void SendNotification(const LocalNotification& notification, std::string_view channelId, int32_t id) {}
    virtual void CancelAllNotifications() {}
};

}  // namespace Kestu::Sys

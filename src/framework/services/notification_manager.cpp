/*
 * Sets up the notification channel and turns the configured delays into local notifications sent
 * through NotificationService. Initialize registers the channel first because the notifications
 * are sent to m_channelId. RegisterNotifications then works out a fire time and the texts for each
 * delay, and RegisterNotification hands each one over under its own id.
 */
#include "framework/services/notification_manager.h"

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/platform/notification_service.h"
#include "framework/tables/text_table.h"
#include "runtime/text/culture.h"

namespace Kestu {

using Sys::NotificationService;

void NotificationManager::Initialize(std::function<void(bool)> callback) {
    RegisterNotificationChannel();
    if (Options::AllowNotification()) RegisterNotifications();
}

void NotificationManager::RegisterNotificationChannel() {
    Sys::NotificationChannel channel;
    channel.id = m_channelId;
    channel.name = m_channelName;
    channel.description = "Generic notification";
    channel.importance = Sys::NotificationImportance::High;
    NotificationService::Current().RegisterChannel(channel);
}

// Cancelling comes before the check on the message ids, so a setup with delays but no messages
// ends with nothing scheduled.
void NotificationManager::RegisterNotifications() {
    UnregisterNotifications();
    Log::Info(std::string("Register local notifications - ") + (m_isTestMode ? "TEST" : "RELEASE"));
    // The draw below indexes m_messageIds, so an empty list must not reach the loop; with no
    // delays the loop does not run and there is nothing to report.
    if (m_messageIds.empty() && !m_afterDays.empty()) {
        Log::Error("NotificationManager: no message ids are configured; no reminders scheduled");
        return;
    }
    const rt::DateTime now = rt::Clock::Now();
    for (size_t i = 0; i < m_afterDays.size(); ++i) {
        const double days = m_afterDays[i];
        // Test mode shrinks a day to 24 seconds, one second per hour: a delay of 3 fires after 72
        // seconds instead of three days.
        const rt::DateTime fire = m_isTestMode ? now.AddSeconds(days * 24) : now.AddDays(days);
        const std::string& messageId = m_messageIds[static_cast<size_t>(m_random.Range(0, static_cast<int>(m_messageIds.size())))];
        // Ids follow the position in m_afterDays, so three delays take 100, 101 and 102.
        RegisterNotification(ID_BASE + static_cast<int32_t>(i), Table::TextTable::Localize(m_titleId),
                             Table::TextTable::Localize(messageId), fire);
    }
}

void NotificationManager::RegisterNotification(int32_t id, const std::string& title, const std::string& message,
                                               rt::DateTime fireDateTime) {
    Sys::LocalNotification notification{title, message, fireDateTime, "small", "large"};
    NotificationService::Current().SendNotification(notification, m_channelId, id);
    Log::Trace("Register local notification - id: " + std::to_string(id) +
               ", fire time: " + rt::Culture::Current().LongDate(fireDateTime));
}

void NotificationManager::UnregisterNotifications() { NotificationService::Current().CancelAllNotifications(); }

}  // namespace Kestu

RT_REGISTER_TYPE(Kestu::NotificationManager, "Kestu.NotificationManager") {
    using N = Kestu::NotificationManager;
    type.Field("m_channelId", &N::m_channelId);
    type.Field("m_channelName", &N::m_channelName);
    type.Field("m_titleId", &N::m_titleId);
    type.Field("m_messageIds", &N::m_messageIds);
    type.Field("m_afterDays", &N::m_afterDays);
    type.Field("m_isTestMode", &N::m_isTestMode);
}

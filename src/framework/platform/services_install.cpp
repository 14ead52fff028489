/*
 * Holds the one current service of each kind: ads, store, game service, notifications and sharing.
 * Current() answers the installed service, or creates the plain base class on first use, so
 * callers get a working object before anything is installed. Install() takes ownership and
 * destroys the service it replaces, so a reference from an earlier Current() must not be used
 * after it.
 */
#include "framework/platform/ad_service.h"
#include "framework/platform/game_service_client.h"
#include "framework/platform/notification_service.h"
#include "framework/platform/share_service.h"
#include "framework/platform/store_service.h"

namespace Kestu::Sys {
namespace {
// The installed service of one seam, and the inert one it falls back to.
template <class T>
struct Slot {
    std::unique_ptr<T> installed;
    T& Get() {
        // T itself is the inert service, so it must not be abstract. Installing a null pointer
        // empties the slot, and the next call here fills it with a new inert one.
        if (!installed) installed = std::make_unique<T>();
        return *installed;
    }
};
Slot<AdService> s_ads;
Slot<StoreService> s_store;
Slot<GameServiceClient> s_gameService;
Slot<NotificationService> s_notifications;
Slot<ShareService> s_share;
}  // namespace

AdService& AdService::Current() { return s_ads.Get(); }
void AdService::Install(std::unique_ptr<AdService> service) { s_ads.installed = std::move(service); }

StoreService& StoreService::Current() { return s_store.Get(); }
void StoreService::Install(std::unique_ptr<StoreService> service) { s_store.installed = std::move(service); }

// Searches in list order, skips null entries and answers null when no product matches. The shared
// pointer keeps the product alive after the list is gone.
std::shared_ptr<StoreProduct> StoreService::WithID(std::string_view id) const {
    for (auto& p : Products())
        if (p && p->definitionId == id) return p;
    return nullptr;
}

std::string_view ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "Unknown";
}

std::string_view ReasonName(PurchaseFailureReason reason) {
    using R = PurchaseFailureReason;
    switch (reason) {
        case R::PurchasingUnavailable: return "PurchasingUnavailable";
        case R::ExistingPurchasePending: return "ExistingPurchasePending";
        case R::ProductUnavailable: return "ProductUnavailable";
        case R::SignatureInvalid: return "SignatureInvalid";
        case R::UserCancelled: return "UserCancelled";
        case R::PaymentDeclined: return "PaymentDeclined";
        case R::DuplicateTransaction: return "DuplicateTransaction";
        case R::Unknown: return "Unknown";
    }
    // A value outside the enum reads the same as the Unknown reason.
    return "Unknown";
}

GameServiceClient& GameServiceClient::Current() { return s_gameService.Get(); }
void GameServiceClient::Install(std::unique_ptr<GameServiceClient> client) { s_gameService.installed = std::move(client); }

NotificationService& NotificationService::Current() { return s_notifications.Get(); }
void NotificationService::Install(std::unique_ptr<NotificationService> service) {
    s_notifications.installed = std::move(service);
}

ShareService& ShareService::Current() { return s_share.Get(); }
void ShareService::Install(std::unique_ptr<ShareService> service) { s_share.installed = std::move(service); }

}  // namespace Kestu::Sys

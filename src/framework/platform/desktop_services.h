#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/platform/ad_service.h"
#include "framework/platform/game_service_client.h"
#include "framework/platform/notification_service.h"
#include "framework/platform/share_service.h"
#include "framework/platform/store_service.h"

namespace rt {
class Engine;
}

namespace Kestu::Sys {

// How the desktop's stand-in services answer: readiness, delays (seconds of real time) and
// outcomes. Written as JSON for --services FILE; every key is optional:
//   {"ads": {"interstitialReady": true, "videoAvailable": true, "bannerLoads": true,
//            "interstitial": "closed|failed", "rewarded": "watched|closed|failed", "seconds": 0.5},
//    "store": {"start": "ok|PurchasingUnavailable|...", "purchase": "ok|UserCancelled|...",
//              "seconds": 0.3, "prices": {"product_hints_small": "$0.99"}},
//    "gameService": {"signIn": true, "seconds": 0.2},
//    "interactive": false}
// Interactive stand-ins show their sheets and wait for the player instead of answering by script.
struct ServiceScript {
    bool interstitialReady = true;
    bool videoAvailable = true;
    bool bannerLoads = true;
    std::string interstitialOutcome = "closed";
    std::string rewardedOutcome = "watched";
    float adSeconds = 0.5f;
    std::string storeStart = "ok";
    std::string purchaseOutcome = "ok";
    float storeSeconds = 0.3f;
    std::map<std::string, std::string, std::less<>> prices;
    bool signIn = true;
    float gameServiceSeconds = 0.2f;
    bool interactive = false;

    // Unknown keys and values of the wrong kind are logged and left at their defaults.
    static ServiceScript Parse(std::string_view text);
};

// Runs the stand-ins' answers on the main thread, each in a later frame than the call that
// caused it and not before its delay has passed.
class DesktopQueue {
public:
    static void Attach(rt::Engine& engine);
    static void Detach();
    static void After(float seconds, std::function<void()> fn);
    // Runs what is due (the engine hook calls it once a frame).
    static void Pump();
    static size_t Pending();
    static void Clear();
};

// The sheets the player answers in interactive mode: the UI installs them. Each answers once.
struct DesktopSheets {
    std::function<void(std::function<void()> onClose)> interstitial;
    // Answers whether the full countdown ran before the sheet was closed.
    std::function<void(std::function<void(bool)> onClose)> rewarded;
    std::function<void(bool visible)> banner;
    // Answers true for Buy, false for Cancel.
    std::function<void(const std::string& productId, const std::string& price, std::function<void(bool)> onAnswer)> store;
    std::function<void(std::function<void(bool)> onAnswer)> signIn;
    std::function<void(const std::vector<AchievementEntry>& achievements, const std::map<std::string, int64_t>& scores)> board;
    std::function<void(const ShareRequest& request, std::function<void()> onClose)> share;

    static DesktopSheets& Current();
};

class DesktopAds : public AdService {
public:
    explicit DesktopAds(std::shared_ptr<const ServiceScript> script) : m_script(std::move(script)) {}
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return m_interstitialLoaded && m_script->interstitialReady; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return m_script->videoAvailable; }
    void ShowRewardedVideo() override;
    void LoadBanner(BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool BannerShown() const { return m_bannerShown; }

private:
    void ShowBannerStrip(bool visible);
    std::shared_ptr<const ServiceScript> m_script;
    bool m_interstitialLoaded = false;
    bool m_bannerShown = false;
};

// A store that keeps its receipts and unconfirmed purchases in "store.json" in the
// persistent-data folder; an unconfirmed purchase is handed over again at the next start.
class DesktopStore : public StoreService {
public:
    struct Record {
        std::string product;
        std::string transaction;
        bool operator==(const Record&) const = default;
    };
    struct Stored {
        std::vector<Record> owned;    // non-consumables
        std::vector<Record> pending;  // bought, not confirmed
        int64_t next = 1;
    };

    explicit DesktopStore(std::shared_ptr<const ServiceScript> script) : m_script(std::move(script)) {}
    void Initialize(StoreListener* listener, std::vector<ProductDefinition> products) override;
    void Detach(const StoreListener* listener) override;
    std::vector<std::shared_ptr<StoreProduct>> Products() const override { return m_products; }
    void InitiatePurchase(const std::shared_ptr<StoreProduct>& product) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    void RestoreTransactions(std::function<void(bool)> callback) override;

    static std::filesystem::path File();
    // Anything that is not the stored form reads as an empty store, logged.
    static Stored ParseStored(std::string_view text);
    static std::string WriteStored(const Stored& stored);
    const Stored& State() const { return m_stored; }

private:
    void Deliver(const Record& record);
    void Finish(const Record& record);
    void Save() const;
    std::shared_ptr<StoreProduct> Find(std::string_view id) const;

    std::shared_ptr<const ServiceScript> m_script;
    StoreListener* m_listener = nullptr;
    std::vector<std::shared_ptr<StoreProduct>> m_products;
    Stored m_stored;
};

// The game service kept locally in "game_service.json": whether the player is signed in, the
// unlocked achievements and the best score of each board.
class DesktopGameService : public GameServiceClient {
public:
    struct Stored {
        bool signedIn = false;
        std::map<std::string, bool> achievements;
        std::map<std::string, int64_t> scores;
    };

    explicit DesktopGameService(std::shared_ptr<const ServiceScript> script);
    bool IsAuthenticated() const override { return m_stored.signedIn; }
    void Authenticate(std::function<void(bool)> callback) override;
    void AuthenticateAsked(std::function<void(bool)> callback) override {
        m_asked = true;
        Authenticate(std::move(callback));
    }
    void SignOut() override;
    void LoadAchievements(std::function<void(std::optional<std::vector<AchievementEntry>>)> callback) override;
    void ReportProgress(std::string_view id, double percent, std::function<void(bool)> callback) override;
    void ReportScore(int64_t score, std::string_view boardId, std::function<void(bool)> callback) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    static std::filesystem::path File();
    static Stored ParseStored(std::string_view text);
    static std::string WriteStored(const Stored& stored);
    const Stored& State() const { return m_stored; }

private:
    void Save() const;
    void ShowBoard() const;
    std::shared_ptr<const ServiceScript> m_script;
    Stored m_stored;
    bool m_asked = false;
};

// Reminders fire days later; the desktop writes what it would schedule to "notifications.jsonl".
class DesktopNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const LocalNotification& notification, std::string_view channelId, int32_t id) override;
    void CancelAllNotifications() override;
    static std::filesystem::path File();
};

class DesktopShare : public ShareService {
public:
    void Share(const ShareRequest& request, std::function<void(bool)> callback) override;
    std::optional<ShareRequest> Last() const { return m_last; }

private:
    std::optional<ShareRequest> m_last;
};

// Installs every stand-in with this script and attaches their queue to the engine.
void InstallDesktopServices(rt::Engine& engine, ServiceScript script);
void UninstallDesktopServices();

}  // namespace Kestu::Sys

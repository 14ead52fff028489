/*
 * Connects game-wide events to the sound, notifications, background and ad-free state, and offers
 * the screens purchase, reward and share calls. Start registers the listeners, prepares the
 * sub-scenes, applies the current settings once and then activates the intro; after that, events
 * call the same Apply and Verify methods again. Store and ad results arrive through callbacks, so
 * what they need is held in a handle or a copy. Listeners are registered with this object as their
 * owner, which lets OnDestroy drop them together.
 */
#include "game/flow/main_scene.h"

#include <filesystem>
#include <optional>

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/platform/share_service.h"
#include "framework/services/ad_manager.h"
#include "framework/services/iap_manager.h"
#include "framework/services/notification_manager.h"
#include "framework/sound/sound_manager.h"
#include "framework/tables/product_table.h"
#include "framework/tables/reward.h"
#include "framework/ui/theme_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/paths.h"
#include "runtime/ui/vertical_gradient.h"

namespace Combyx {
namespace {
// Null when the configuration or the table is missing, or when the table has no such product;
// callers have to check.
Kestu::Table::ProductDefine* FindNoAdsProduct() {
    const ContentsConfigure* contents = ContentsConfigure::Instance();
    Kestu::Table::ProductTable* table = Kestu::Table::ProductTable::Instance();
    return contents && table ? table->Find<Kestu::Table::ProductDefine>(contents->m_noAdProductId) : nullptr;
}
}  // namespace

void MainScene::Awake() { s_instance = this; }

void MainScene::Start() {
    Kestu::Scene::Start();
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    if (m_devIndicator) m_devIndicator->SetActive(config && config->m_isDebugMode);

    rt::Messenger::AddListener(EventDefines::THEME_ON_UPDATED, [this] { ApplyTheme(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_OPTIONS, [this] { ApplyOptions(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_OPTION_LIGHT, [this] { ApplyLight(); }, this);
    rt::Messenger::AddListener(EventDefines::IAP_INITIALIZED, [this] { VerifyNoAds(); }, this);
    rt::Messenger::AddListener(EventDefines::IAP_PURCHASED, [this] { VerifyNoAds(); }, this);

    // A manager assigned by the scene's content wins. Otherwise the children are searched,
    // inactive ones included.
    if (!m_subsceneManager) {
        m_subsceneManager = gameObject().GetComponentInChildren<SubsceneManager>(true);
    }
    if (m_subsceneManager) m_subsceneManager->Initialize();

    auto* ui = Kestu::UI::UIManager::Instance();
    if (auto* ads = Kestu::ADManager::Instance()) ads->EnableBanner(ui && ui->IsAvailableTopBanner());
    if (ui) {
        // Covers the screen fully before the fade in begins, so the black left by the start-up
        // scene carries on without a visible break.
        ui->FadeSet(1.0f);
        ui->FadeIn(1.0f);
    }

    ApplyOptions();
    ApplyLight();
    ApplyTheme();

    VerifyNoAds();
    // Last on purpose: sound, background and ad-free state are already applied when the first
    // sub-scene opens its screen.
    if (m_subsceneManager) m_subsceneManager->Activate("intro", 0);
}

void MainScene::OnDestroy() {
    rt::Messenger::RemoveAllOf(this);
    // The check keeps a newer scene's pointer: if another MainScene has run Awake before this one
    // is destroyed, the instance is already that one.
    if (s_instance == this) s_instance = nullptr;
    Kestu::Scene::OnDestroy();
}

void MainScene::ApplyOptions() {
    if (auto* sound = Kestu::Sound::SoundManager::Instance()) sound->Mute(!Kestu::Options::SoundOn());
    if (auto* notifications = Kestu::NotificationManager::Instance()) {
        if (Kestu::Options::AllowNotification()) notifications->RegisterNotifications();
        else notifications->UnregisterNotifications();
    }
}

// Day or night is read inside ApplyTheme, so a change of light only needs the background worked
// out again.
void MainScene::ApplyLight() { ApplyTheme(); }

// Copies the store's ownership answer to the player record and the ad manager. In debug mode, or
// before the store is ready, it returns with both left as they are; the IAP_INITIALIZED listener
// runs it again later. A missing product counts as not owned.
void MainScene::VerifyNoAds() {
    Kestu::Log::Trace("Verify No Ads.");
    auto* config = Kestu::Sys::SystemConfigure::Instance();
    if (config && config->m_isDebugMode) return;
    auto* iap = Kestu::IAPManager::Instance();
    if (!iap || !iap->IsInitialized()) {
        Kestu::Log::Trace("IAPManager not initialzied. Check with stored value.");
        return;
    }
    Kestu::Table::ProductDefine* product = FindNoAdsProduct();
    const bool owned = product && iap->HasNonConsumable(product);
    Kestu::Log::Trace(owned ? "Purchased." : "No Purchased.");
    PlayerManager::SetIsNoAds(owned);
    if (auto* ads = Kestu::ADManager::Instance()) ads->SetNoAdsMode(owned);
}

// True means a purchase has started and the callback waits for its result. False means it did not
// start: already ad-free, store not ready, product not found or request refused. Only the store
// case shows a message here, so callers handle the others.
bool MainScene::PurchaseNoAds(std::function<void(bool)> callback) {
    if (PlayerManager::IsNoAds()) return false;
    auto* iap = Kestu::IAPManager::Instance();
    if (!iap || !iap->IsInitialized()) {
        Kestu::UI::UIManager::MessageBox("noti", "no_internet_connection");
        return false;
    }
    Kestu::Table::ProductDefine* product = FindNoAdsProduct();
    if (!product) return false;
    // Stored before the request, since OnPurchsedNoAds takes the callback from this member.
    m_noAdsPurchaseCallback = std::move(callback);
    // The store may answer after the scene is gone. The handle then yields null and the result is
    // dropped, where a captured raw pointer would dangle.
    rt::Ref<MainScene> self(this);
    const bool started = iap->DoPurchase(product, [self](Kestu::Table::ProductDefine* p, bool result) {
        if (MainScene* m = self.Get()) m->OnPurchsedNoAds(p, result);
    });
    if (!started) {
        m_noAdsPurchaseCallback = nullptr;
        return false;
    }
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->ShowProgress(true, false);
    return true;
}

void MainScene::OnPurchsedNoAds(Kestu::Table::ProductDefine* product, bool result) {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->ShowProgress(false, false);
    auto* iap = Kestu::IAPManager::Instance();
    // Granted here (ad-free has nothing to hand out), so no shop grants it again.
    if (result && product && iap) iap->TakeDelayedProcessed(product->m_id);
    // A reported success is not enough: the store must also list the product as owned before ads
    // are turned off and the screens are told.
    if (result && product && iap && iap->HasNonConsumable(product)) {
        VerifyNoAds();
        rt::Messenger::Broadcast(EventDefines::UPDATE_NO_ADS, rt::Messenger::Mode::Optional);
    }
    // Moved out and cleared before the call, so it runs once and may itself start a new purchase
    // without its new callback being wiped.
    if (auto callback = std::move(m_noAdsPurchaseCallback)) {
        m_noAdsPurchaseCallback = nullptr;
        callback(result);
    }
}

// On false no ad was shown and the callback is not called; the player sees a notice instead. On
// true the callback gets the outcome, whether or not a reward was given.
bool MainScene::ShowRewardAdvertising(const Kestu::Table::Reward* reward, std::function<void(bool)> resultCallback) {
    auto* ads = Kestu::ADManager::Instance();
    if (!ads || !ads->IsReadyToRewardAdvertising()) {
        if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Noti", {"ad_not_ready"});
        return false;
    }
    // Copied because the ad ends long after this call returns, when the caller's reward may no
    // longer exist. A null reward leaves this empty: the ad still plays but grants nothing.
    std::optional<Kestu::Table::Reward> granted;
    if (reward) granted = *reward;
    ads->ShowRewardAds([granted, resultCallback = std::move(resultCallback)](bool success) {
        // Hint points are added and saved before the message opens, so what the player is told is
        // already in the record. Without a loaded record neither happens.
        if (success && granted && PlayerManager::IsValid()) {
            PlayerManager::AddHintPoints(granted->m_count);
            PlayerManager::Save();
            if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("RewardMessage", {Kestu::Argument::Record(*granted)});
        }
        if (resultCallback) resultCallback(success);
    });
    return true;
}

bool MainScene::ShowCommonRewardAdvertising(std::function<void(bool)> resultCallback) {
    const ContentsConfigure* contents = ContentsConfigure::Instance();
    return ShowRewardAdvertising(contents ? &contents->GetAdvertisingReward() : nullptr, std::move(resultCallback));
}

void MainScene::ShareApps(const std::string& attachFile, std::function<void()> callback) {
    StartRoutine(ShareRoutine(attachFile, std::move(callback)));
}

// Both parameters are taken by value: the routine resumes after the caller has returned, and
// references would then point to dead arguments.
rt::Routine MainScene::ShareRoutine(std::string attachFile, std::function<void()> callback) {
    auto* ui = Kestu::UI::UIManager::Instance();
    if (ui) ui->ShowProgress(true, false);
    co_await rt::Seconds{0.5f};
    const std::filesystem::path path = rt::Paths::PersistentDataFolder() / attachFile;
    if (std::filesystem::exists(path)) {
        Kestu::Sys::ShareRequest request;
        request.imagePath = path;
        request.title = request.subject = std::string(Kestu::Sys::Device::ProductName());
        const auto* config = Kestu::Sys::SystemConfigure::Instance();
        request.text = std::string("\"") + SHARE_MESSAGE + "\"\n" + (config ? config->m_shareUrl : std::string());
        Kestu::Sys::ShareService::Current().Share(request, nullptr);
    } else {
        Kestu::Log::Trace("File does not exist at path: " + path.string());
    }
    co_await rt::EndOfFrame{};
    // Runs for a missing file as well, so the caller can always restore its screen; it gets no
    // word on whether anything was shared.
    if (callback) callback();
    // Fetched again because the manager seen before the waits may have been destroyed meanwhile.
    if ((ui = Kestu::UI::UIManager::Instance())) ui->ShowProgress(false, false);
}

void MainScene::ApplyTheme() {
    const auto* themes = Kestu::UI::ThemeManager::Instance();
    const Kestu::UI::Theme* theme = themes ? themes->Current() : nullptr;
    const bool daylight = Kestu::Options::IsDaylight();
    // At night the main colour darkened stays the theme's hue (brown for an amber theme): a theme
    // with its own night backdrop gets that instead, the deep blue-grey the panels are made for.
    if (!daylight && theme && m_gradientObject && theme->m_namedColorDict.count("background@night")) {
        const rt::Color top = theme->GetNamedColor("background", false);
        const rt::Color low = theme->GetNamedColor("backgroundLow", false);
        m_gradientObject->SetKeys({{{top.r, top.g, top.b, 1.0f}, 0.0f}, {{low.r, low.g, low.b, 1.0f}, 1.0f}},
                                  {{1.0f, 0.0f}, {1.0f, 1.0f}});
        return;
    }
    // Without a theme the background is derived from white, so there is a defined colour even
    // before the themes exist.
    ApplyBackground(theme ? theme->m_mainColor : rt::Color::White(), daylight);
}

// Darkens one colour into a vertical gradient, with 0.8 by day and 0.4 at night. White by day
// gives 0.4 at position 0, rising to 0.8 at 0.75 and flat from there to 1; at night the same
// points are 0.2 and 0.4.
void MainScene::ApplyBackground(const rt::Color& color, bool isDaylight) {
    if (!m_gradientObject) return;
    const float k = isDaylight ? 0.8f : 0.4f;
    const rt::Color c{color.r * k, color.g * k, color.b * k, color.a * k};
    const rt::Color top{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    const rt::Color key{c.r, c.g, c.b, 1.0f};
    // Opacity comes from the second list, which is 1 at both ends, so a translucent theme colour
    // still gives a solid background.
    m_gradientObject->SetKeys({{top, 0.0f}, {key, 0.75f}, {key, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::MainScene, "Combyx.MainScene") {
    type.Field("m_subsceneManager", &Combyx::MainScene::m_subsceneManager);
    type.Field("m_gradientObject", &Combyx::MainScene::m_gradientObject);
    type.Field("m_devIndicator", &Combyx::MainScene::m_devIndicator);
}

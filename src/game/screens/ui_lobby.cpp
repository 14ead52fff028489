/*
 * The hub between levels: it keeps labels and indicators in step with the player record, the
 * stored options and ad readiness, and leads on to other screens or into play. Awake connects the
 * level list's selection to OnPlay, and Start and later enables scroll the list to the available
 * level. OnOpen subscribes to messages, refreshes the display and may open the daily reward by
 * itself; OnClose drops the subscriptions. Callbacks handed to other screens hold a Ref to the
 * lobby, so a late answer does nothing once it is gone.
 */
#include "game/screens/ui_lobby.h"

#include <algorithm>

#include "framework/core/options.h"
#include "framework/core/system_configure.h"
#include "framework/services/ad_manager.h"
#include "framework/services/platform_service.h"
#include "framework/ui/widgets/jumpping_indicator.h"
#include "game/flow/main_scene.h"
#include "game/screens/stage_list.h"
#include "framework/ui/ui_manager.h"
#include "game/flow/event_defines.h"
#include "game/flow/subscene_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/toggle.h"

namespace Combyx {

void UILobby::Awake() {
    UILayer::Awake();
    // Done while m_initialized is still false, so OnToggleLight ignores the notification this may
    // cause.
    if (m_lightToggle) m_lightToggle->SetIsOn(Kestu::Options::IsDaylight());
    if (m_stageListAdapter) {
        rt::Ref<UILobby> self(this);
        // Picking a level in the list takes the same path as the play button, but with the chosen
        // level instead of the next one.
        m_stageListAdapter->OnSelectCallback = [self](int32_t level) {
            if (UILobby* l = self.Get()) l->OnPlay(level);
        };
    }
    m_initialized = true;
}

void UILobby::Start() {
    UILayer::Start();
    // Until this is set OnEnable leaves the list alone, so the first scroll comes from the delayed
    // routine and not before the list has its views.
    m_started = true;
    StartRoutine(ScrollSoon());
}

rt::Routine UILobby::ScrollSoon() {
    // The list lays out its first views on its own first frame.
    co_await rt::Seconds{0.1f};
    ScrollToAvailableStage();
}

void UILobby::OnEnable() {
    UILayer::OnEnable();
    // Reopened: progress may have changed since the list was built.
    if (!m_started) return;
    // Rebuilt before scrolling, so the scroll works on the current rows.
    if (m_stageListAdapter) m_stageListAdapter->UpdateList();
    ScrollToAvailableStage();
}

void UILobby::ScrollToAvailableStage() {
    // The target is the available level, which is asked for separately from the NextLevel that the
    // play button uses.
    if (m_stageListAdapter) m_stageListAdapter->ScrollToStage(PlayerManager::AvailableLevel());
}

void UILobby::OnOpen() {
    UILayer::OnOpen();
    // All three subscriptions name this as their owner; OnClose relies on that to remove them in
    // one call.
    rt::Messenger::AddListener(EventDefines::UPDATE_DAILY_CHECK, [this] { UpdateDailyRewardStatus(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_ASSETS, [this] { UpdateAssetInfo(); }, this);
    rt::Messenger::AddListener(EventDefines::UPDATE_NO_ADS, [this] { UpdateNoAds(); }, this);
    UpdateAssetInfo();
    UpdateLatestLevel();
    // The reward amount comes from the configuration and is written only on opening; no message
    // refreshes it.
    if (m_advertisingRewardText && ContentsConfigure::IsValidInstance()) {
        const int32_t count = ContentsConfigure::Instance()->GetAdvertisingReward().m_count;
        if (auto text = rt::Format("+{0:n0}", {count})) m_advertisingRewardText->SetText(*text.text);
    }
    UpdateShopIndicator();
    UpdateAdvertising(true);
    UpdateDailyRewardStatus();
    // With a check still due, the reward screen opens over the lobby without a press. The
    // indicators were set just before and are set again when that screen closes.
    if (PlayerManager::IsValid() && PlayerManager::IsNewDailyCheck()) OnDailyReward();
    UpdateNoAds();
}

void UILobby::OnClose() {
    // Removes by owner, so a listener added in OnOpen needs no line of its own here as long as it
    // passes this.
    rt::Messenger::RemoveAllOf(this);
    UILayer::OnClose();
}

int32_t UILobby::NextLevel() {
    const ContentsConfigure* contents = ContentsConfigure::Instance();
    // Without a record the last level counts as 0, so play starts at level 1.
    const int32_t next = (PlayerManager::IsValid() ? PlayerManager::LastLevel() : 0) + 1;
    // Stays on the final level once it is reached: with a maximum of 100 and last level 100, the
    // result is 100, not 101. Without the configuration there is no upper limit.
    return contents ? std::min(contents->m_maxLevel, next) : next;
}

void UILobby::UpdateAssetInfo() {
    if (!m_hintPointsText || !PlayerManager::IsValid()) return;
    if (auto text = rt::Format("{0:n0}", {PlayerManager::HintPoints()})) m_hintPointsText->SetText(*text.text);
}

void UILobby::UpdateLatestLevel() {
    if (!m_latestLevelText) return;
    if (auto text = rt::Format("Level {0:n0}", {NextLevel()})) m_latestLevelText->SetText(*text.text);
}

void UILobby::UpdateNoAds() {
    // The button is hidden once the record says ads are off, so the purchase isn't offered again.
    if (m_noAdButton) m_noAdButton->gameObject().SetActive(!PlayerManager::IsNoAds());
}

void UILobby::UpdateShopIndicator() {
    // The shop's two indicators follow ad readiness, not anything about the shop's goods.
    const bool ready = Kestu::ADManager::IsValidInstance() && Kestu::ADManager::Instance()->IsReadyToRewardAdvertising();
    if (m_shopJumpIndicator) m_shopJumpIndicator->SetIsActive(ready);
    if (m_shopIndicator) m_shopIndicator->SetActive(ready);
}

void UILobby::UpdateAdvertising(bool isAutoCheck) {
    // Passing false hides both indicators whatever the ad state.
    const bool show = isAutoCheck && Kestu::ADManager::IsValidInstance() &&
                      Kestu::ADManager::Instance()->IsReadyToRewardAdvertising();
    if (m_advertisingIndicator) m_advertisingIndicator->SetActive(show);
    if (m_advertisingJumpIndicator) m_advertisingJumpIndicator->SetIsActive(show);
}

void UILobby::UpdateDailyRewardStatus() {
    // Without a player record nothing counts as waiting, so both indicators go off.
    const bool waiting = PlayerManager::IsValid() && PlayerManager::IsNewDailyCheck();
    if (m_dailyIndicator) m_dailyIndicator->SetActive(waiting);
    if (m_dailyJumpIndicator) m_dailyJumpIndicator->SetIsActive(waiting);
}

void UILobby::OnDailyReward() {
    auto* ui = Kestu::UI::UIManager::Instance();
    // The daily reward screen may not exist in this build: nothing opens then.
    if (Kestu::UI::UILayer* layer = ui ? ui->Open("DailyReward") : nullptr) {
        rt::Ref<UILobby> self(this);
        // The reward may have been claimed in that screen, so the indicators are read again when
        // it closes.
        layer->OnClosedCallback = [self] {
            if (UILobby* l = self.Get()) l->UpdateDailyRewardStatus();
        };
    }
}

void UILobby::OnShop() {
    auto* ui = Kestu::UI::UIManager::Instance();
    if (Kestu::UI::UILayer* layer = ui ? ui->Open("Shop") : nullptr) {
        rt::Ref<UILobby> self(this);
        // Ad readiness may have changed while the shop was open, so its indicators are checked
        // again on the way back.
        layer->OnClosedCallback = [self] {
            if (UILobby* l = self.Get()) l->UpdateShopIndicator();
        };
    }
}

void UILobby::OnAdvertising() {
    MainScene* main = MainScene::Instance();
    if (!main) return;
    rt::Ref<UILobby> self(this);
    // Both updates run whatever the result, since the ad button's and the shop's indicators depend
    // on the same readiness.
    main->ShowCommonRewardAdvertising([self](bool) {
        if (UILobby* l = self.Get()) {
            l->UpdateAdvertising(true);
            l->UpdateShopIndicator();
        }
    });
}

void UILobby::OnPurchasNoAds() {
    MainScene* main = MainScene::Instance();
    if (!main) return;
    rt::Ref<UILobby> self(this);
    // The button follows the player record and not the result passed in, so a failed purchase
    // leaves it as it was.
    main->PurchaseNoAds([self](bool) {
        if (UILobby* l = self.Get()) l->UpdateNoAds();
    });
}

void UILobby::OnLeaderboards() {
    if (Kestu::PlatformService::IsValidInstance()) Kestu::PlatformService::Instance()->OpenLeaderboards();
}

void UILobby::OnAchievements() {
    if (Kestu::PlatformService::IsValidInstance()) Kestu::PlatformService::Instance()->OpenAchievements();
}

void UILobby::OnMoreGames() {
    if (Kestu::Sys::SystemConfigure::IsValidInstance()) Kestu::Sys::SystemConfigure::Instance()->OpenMoreGames();
}

void UILobby::OnFanPage() {
    if (Kestu::Sys::SystemConfigure::IsValidInstance()) Kestu::Sys::SystemConfigure::Instance()->OpenFanPage();
}

void UILobby::OnSetting() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Setting");
}

void UILobby::OnTheme() {
    if (auto* ui = Kestu::UI::UIManager::Instance()) ui->Open("Theme");
}

void UILobby::OnPlay(int32_t level) {
    // Both ways into a level end here; the level travels to the Play sub-scene as its argument.
    if (auto* manager = SubsceneManager::Instance()) manager->Activate("Play", 0.3f, {level});
}

// The level is worked out at the press, so it can be newer than the label, which is written on
// opening.
void UILobby::OnPlay() { OnPlay(NextLevel()); }

void UILobby::OnToggleLight(bool isOn) {
    // Blocks the notification from Awake, which would otherwise store the option again and
    // broadcast a change.
    if (!m_initialized) return;
    Kestu::Options::SetIsDaylight(isOn);
    rt::Messenger::Broadcast(EventDefines::UPDATE_OPTION_LIGHT);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UILobby, "Combyx.UILobby") {
    using U = Combyx::UILobby;
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_lightToggle", &U::m_lightToggle);
    type.Field("m_hintPointsText", &U::m_hintPointsText);
    type.Field("m_noAdButton", &U::m_noAdButton);
    type.Field("m_latestLevelText", &U::m_latestLevelText);
    type.Field("m_stageListAdapter", &U::m_stageListAdapter);
    type.Field("m_shopIndicator", &U::m_shopIndicator);
    type.Field("m_shopJumpIndicator", &U::m_shopJumpIndicator);
    type.Field("m_dailyIndicator", &U::m_dailyIndicator);
    type.Field("m_dailyJumpIndicator", &U::m_dailyJumpIndicator);
    type.Field("m_advertisingIndicator", &U::m_advertisingIndicator);
    type.Field("m_advertisingJumpIndicator", &U::m_advertisingJumpIndicator);
    type.Field("m_advertisingRewardText", &U::m_advertisingRewardText);
    type.Operation("OnDailyReward", &U::OnDailyReward);
    type.Operation("OnShop", &U::OnShop);
    type.Operation("OnSetting", &U::OnSetting);
    type.Operation("OnTheme", &U::OnTheme);
    // OnPlay is overloaded, so the cast is needed to pick the version without a level; the other
    // one is reached from the level list.
    type.Operation("OnPlay", static_cast<void (U::*)()>(&U::OnPlay));
    type.Operation("OnToggleLight", &U::OnToggleLight);
    type.Operation("OnAdvertising", &U::OnAdvertising);
    type.Operation("OnPurchasNoAds", &U::OnPurchasNoAds);
    type.Operation("OnLeaderboards", &U::OnLeaderboards);
    type.Operation("OnAchievements", &U::OnAchievements);
    type.Operation("OnMoreGames", &U::OnMoreGames);
    type.Operation("OnFanPage", &U::OnFanPage);
}

/*
 * Adapts the framework's shop screen to this game. Rewards go to PlayerManager, the label shows
 * its hint points, and the two rewarded-video indicators follow whether an ad is ready. Opening
 * subscribes to the asset update message and closing drops it. Supplying a product only adds the
 * reward; the save waits for the completed call.
 */
#include "game/screens/ui_shop_wrapper.h"

#include "framework/services/ad_manager.h"
#include "framework/ui/widgets/jumpping_indicator.h"
#include "game/flow/event_defines.h"
#include "game/flow/main_scene.h"
#include "game/progress/player_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/text.h"

namespace Combyx {

void UIShopWrapper::Open(const Kestu::ArgumentList& args) {
    UIShop::Open(args);
    // The owner passed last is what RemoveAllOf(this) in OnClose goes by. The lambda holds a plain
    // this, so it must not outlive the screen.
    rt::Messenger::AddListener(EventDefines::UPDATE_ASSETS, [this] { UpdateAssets(); }, this);
    UpdateRewardAdStatus();
}

void UIShopWrapper::OnClose() {
    rt::Messenger::RemoveAllOf(this);
    UIShop::OnClose();
}

void UIShopWrapper::UpdateAssets() {
    rt::Text* label = m_gamePointsText.Get();
    if (!label || !PlayerManager::IsValid()) return;
    // "n0" groups thousands and drops decimals: 12500 reads 12,500 where the culture groups with
    // commas.
    label->SetText(rt::Format("{0:n0}", {PlayerManager::HintPoints()}).text.value_or(""));
}

void UIShopWrapper::OnSupplyProduct(const Kestu::Table::Reward& reward) {
    if (PlayerManager::IsValid()) PlayerManager::AddReward(reward);
}

void UIShopWrapper::OnSupplyCompleted() {
    if (PlayerManager::IsValid()) PlayerManager::Save();
}

void UIShopWrapper::OnRestoreCompleted(bool result) {
    if (result)
        if (MainScene* main = MainScene::Instance()) main->VerifyNoAds();
    UIShop::OnRestoreCompleted(result);
}

void UIShopWrapper::UpdateRewardAdStatus() {
    // Without an ad manager this is false, so both indicators go off.
    const bool ready = Kestu::ADManager::IsValidInstance() && Kestu::ADManager::Instance()->IsReadyToRewardAdvertising();
    if (rt::GameObject* indicator = m_rewardAdIndicator.Get()) indicator->SetActive(ready);
    if (auto* jump = m_rewardAdJumpIndicator.Get()) jump->SetIsActive(ready);
}

void UIShopWrapper::OnAdvertising() {
    MainScene* main = MainScene::Instance();
    if (!main) return;
    // The ad can end after this screen is gone, so the callback goes through a Ref and tests it.
    // Its result is ignored: only readiness is refreshed.
    rt::Ref<UIShopWrapper> self(this);
    main->ShowCommonRewardAdvertising([self](bool) {
        if (UIShopWrapper* s = self.Get()) s->UpdateRewardAdStatus();
    });
}

void UIShopWrapper::OnNoAdsPurchase() {
    if (MainScene* main = MainScene::Instance()) main->PurchaseNoAds(nullptr);
}

}  // namespace Combyx

RT_REGISTER_TYPE(Combyx::UIShopWrapper, "Combyx.UIShopWrapper") {
    using S = Combyx::UIShopWrapper;
    type.Base<Kestu::UI::UIShop>();
    type.Field("m_gamePointsText", &S::m_gamePointsText);
    type.Field("m_rewardAdIndicator", &S::m_rewardAdIndicator);
    type.Field("m_rewardAdJumpIndicator", &S::m_rewardAdJumpIndicator);
    type.Operation("OnAdvertising", &S::OnAdvertising);
    type.Operation("OnNoAdsPurchase", &S::OnNoAdsPurchase);
}

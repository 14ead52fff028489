/*
 * Grants waiting purchases one at a time while a shop is open. Open raises the shared open flag
 * and calls GrantDelayed, which pops a purchase and passes its product row to
 * SupplyPurchasedProduct; that calls the derived screen's OnSupplyProduct for each reward and
 * opens the reward display. When the display closes, its callback returns to GrantDelayed for the
 * next purchase. Restoring runs apart from this, behind a progress indicator.
 */
#include "framework/ui/ui_shop.h"

#include <vector>

#include "framework/platform/device.h"
#include "framework/services/iap_manager.h"
#include "framework/tables/product_table.h"
#include "framework/ui/ui_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/ui/button.h"

namespace Kestu::UI {

bool UIShop::HasDelayProcessed() { return IAPManager::IsValidInstance() && IAPManager::Instance()->HasDelayedProcessed(); }

void UIShop::Open(const ArgumentList& args) {
    UILayer::Open(args);
    s_isOpen = true;
    GrantDelayed();
    if (rt::Button* restore = m_restoreButton.Get())
        restore->gameObject().SetActive(Sys::Device::Platform() == Sys::RuntimePlatform::IPhonePlayer);
    UpdateAssets();
}

void UIShop::OnClose() {
    s_isOpen = false;
    UILayer::OnClose();
}

void UIShop::GrantDelayed() {
    if (!IAPManager::IsValidInstance()) return;
    IAPManager* iap = IAPManager::Instance();
    Table::ProductTable* table = Table::ProductTable::Instance();
    while (auto next = iap->PopDelayedProcessed()) {
        const Table::ProductDefine* row = table ? table->Find<Table::ProductDefine>(next->productId) : nullptr;
        // An id without a row is popped and skipped. With a queue of unknown, A, B, the first is
        // dropped, A is granted, and B stays queued until A's reward display closes.
        if (!row) continue;
        rt::Ref<UIShop> self(this);
        SupplyPurchasedProduct(*row, [self] {
            // If the shop has closed meanwhile the chain stops here, and the rest stays queued for
            // the next Open.
            if (UIShop* s = self.Get(); s && IsOpen()) s->GrantDelayed();
        });
        return;
    }
}

void UIShop::SupplyPurchasedProduct(const Table::ProductDefine& product, Callback callback) {
    std::vector<Table::Reward> rewards;
    for (const auto& slot : product.Products) {
        if (!slot) continue;
        rewards.push_back(*slot);
        OnSupplyProduct(*slot);
    }
    if (!rewards.empty() && UIManager::IsValidInstance()) {
        ArgumentList args;
        for (const auto& r : rewards) args.Add(Argument::Record(r));
        if (UILayer* display = UIManager::Instance()->Open("RewardMessage", args)) display->OnClosedCallback = std::move(callback);
    }
    // Runs right after the display is opened, not when the player closes it.
    OnSupplyCompleted();
}

void UIShop::OnRestorePurchase() {
    if (Sys::Device::Platform() != Sys::RuntimePlatform::IPhonePlayer || !IAPManager::IsValidInstance()) return;
    rt::Ref<UIShop> self(this);
    const bool accepted = IAPManager::Instance()->RestorePurchases([self](bool result) {
        // With the screen gone there is no OnRestoreCompleted to call, so the indicator is taken
        // down here.
        if (UIShop* s = self.Get()) s->OnRestoreCompleted(result);
        else if (UIManager::IsValidInstance()) UIManager::Instance()->ShowProgress(false, false);
    });
    if (accepted && UIManager::IsValidInstance()) UIManager::Instance()->ShowProgress(true, false);
}

void UIShop::OnRestoreCompleted(bool result) {
    // An override has to call this or hide the indicator itself.
    if (UIManager::IsValidInstance()) UIManager::Instance()->ShowProgress(false, false);
}

}  // namespace Kestu::UI

RT_REGISTER_TYPE(Kestu::UI::UIShop, "Kestu.UI.UIShop") {
    type.Base<Kestu::UI::UILayer>();
    type.Field("m_restoreButton", &Kestu::UI::UIShop::m_restoreButton);
    type.Operation("OnRestorePurchase", &Kestu::UI::UIShop::OnRestorePurchase);
}

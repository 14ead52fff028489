#pragma once
#include <functional>

#include "framework/tables/product_define.h"
#include "framework/tables/reward.h"
#include "framework/ui/ui_layer.h"

namespace rt {
class Button;
}

namespace Kestu::UI {

// The generic shop screen: knows whether a shop is open, grants the store purchases that are
// still waiting (the purchase manager keeps them, stored) one product per closed reward display,
// and offers restoring purchases on iOS. What granting means is the derived screen's.
class UIShop : public UILayer {
public:
    RT_COMPONENT(UIShop);

    rt::Ref<rt::Button> m_restoreButton;

    static bool IsOpen() { return s_isOpen; }
    static void SetIsOpen(bool open) { s_isOpen = open; }
    // A purchase waits in the purchase manager's queue.
    static bool HasDelayProcessed();

    void Open(const ArgumentList& args) override;
    void OnClose() override;

    // Grants each reward of the product; shows them in "RewardMessage", whose close runs callback.
    void SupplyPurchasedProduct(const Table::ProductDefine& product, Callback callback);
    void OnRestorePurchase();

    virtual void UpdateAssets() {}
    virtual void OnSupplyProduct(const Table::Reward& reward) {}
    virtual void OnSupplyCompleted() {}
    virtual void OnRestoreCompleted(bool result);

    // The next waiting purchase: granted, or dropped when no product row has its id.
    void GrantDelayed();

private:
    static inline bool s_isOpen = false;
};

}  // namespace Kestu::UI

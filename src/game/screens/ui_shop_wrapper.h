#pragma once
#include "framework/ui/ui_shop.h"
#include "runtime/core/ref.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace Kestu::UI::Helper {
class JumppingIndicator;
}

namespace Combyx {

// The game's shop ("Shop"): the hint-point balance, rewards granted as hint points, and the
// rewarded-video and ad-free buttons.
class UIShopWrapper : public Kestu::UI::UIShop {
public:
    RT_COMPONENT(UIShopWrapper);

    rt::Ref<rt::Text> m_gamePointsText;
    rt::Ref<rt::GameObject> m_rewardAdIndicator;
    rt::Ref<Kestu::UI::Helper::JumppingIndicator> m_rewardAdJumpIndicator;

    void Open(const Kestu::ArgumentList& args) override;
    void OnClose() override;
    void UpdateAssets() override;
    void OnSupplyProduct(const Kestu::Table::Reward& reward) override;
    void OnSupplyCompleted() override;
    void OnRestoreCompleted(bool result) override;
    void UpdateRewardAdStatus();
    void PrepareRewardAdvertising() { UpdateRewardAdStatus(); }
    void OnAdvertising();
    void OnNoAdsPurchase();
};

}  // namespace Combyx

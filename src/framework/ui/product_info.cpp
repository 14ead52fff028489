/*
 * Fills a shop tile from a product record and carries a purchase from the button press to the
 * grant. The record comes from SetProduct or, failing that, from the table by m_productId in
 * Start; either way UpdataData redraws the whole tile. OnPurchase hands the order to the purchase
 * manager, whose answer reaches OnPurchsed. There the purchase is taken off the manager's queue,
 * granted through the enclosing shop and announced, and the tile is redrawn.
 */
#include "framework/ui/product_info.h"

#include "framework/platform/ascii.h"
#include "framework/services/iap_manager.h"
#include "framework/tables/icon_table.h"
#include "framework/tables/product_table.h"
#include "framework/tables/text_table.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_shop.h"
#include "framework/ui/widgets/button_ext.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/text/composite_format.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"

namespace Kestu::UI {
namespace {
std::shared_ptr<rt::Sprite> Copy(const std::shared_ptr<const rt::Sprite>& s) { return s ? std::make_shared<rt::Sprite>(*s) : nullptr; }
// The instance test comes first, so Instance() is not used without a manager.
bool StoreReady() { return IAPManager::IsValidInstance() && IAPManager::Instance()->IsInitialized(); }
// A free function rather than a member, so the purchase answer can still hide the progress display
// once the tile is gone.
void ShowProgress(bool visible) {
    if (UIManager::IsValidInstance()) UIManager::Instance()->ShowProgress(visible, false);
}
}  // namespace

std::string ProductInfo::BonusText(float rate) {
    // The P0 format multiplies by 100 and drops decimals, so rates are stored as fractions: 0.2
    // for 20 percent.
    return rt::Format("+{0:P0}", {static_cast<double>(rate)}).text.value_or("+");
}

std::string ProductInfo::ReferencePrice(double dollars) {
    return rt::Format("${0:#.##}", {dollars}).text.value_or("$");
}

void ProductInfo::Start() {
    // A product already given through SetProduct wins over the id.
    if (Product || m_productId.empty()) return;
    Table::ProductTable* table = Table::ProductTable::Instance();
    if (Table::ProductDefine* p = table ? table->Find<Table::ProductDefine>(m_productId) : nullptr) SetProduct(p);
}

void ProductInfo::SetProduct(Table::ProductDefine* product) {
    Product = product;
    UpdataData();
}

void ProductInfo::UpdataData() {
    // A null product leaves the tile showing what it showed before.
    if (!Product) return;
    const Table::ProductDefine& p = *Product;
    if (rt::UiImage* icon = m_iconImage.Get()) {
        icon->SetSprite(nullptr);
        icon->SetSprite(Copy(p.Icon()));
        icon->SetNativeSize();
    }
    if (rt::GameObject* bonus = m_bonusGroup.Get()) {
        // A positive bonus rate takes precedence over the tag; the badge is hidden only when there
        // is neither.
        if (p.m_bonusRate > 0) {
            bonus->SetActive(true);
            if (rt::Text* t = m_bonusText.Get()) t->SetText(BonusText(p.m_bonusRate));
        } else if (p.m_tag.empty()) {
            bonus->SetActive(false);
        } else {
            bonus->SetActive(true);
            if (rt::Text* t = m_bonusText.Get()) t->SetText(Table::TextTable::Localize(p.m_tag, p.m_tag));
        }
    }
    if (rt::UiImage* pay = m_paymentTypeImage.Get()) {
        // The payment icon is for in-game payment kinds; a store price is shown by its text alone.
        const bool store = p.Payment == Table::PaymentType::IAP;
        pay->gameObject().SetActive(!store);
        if (!store && Table::IconTable::IsValidInstance())
            pay->SetSprite(Copy(Table::IconTable::Instance()->GetIcon(Sys::LowerAscii(Table::PaymentName(p.Payment)),
                                                                        Table::IconTable::Category::Icon)));
    }
    if (rt::Text* price = m_priceText.Get()) {
        // Only an owned non-consumable disables the button. It stays enabled while the store is
        // not ready, so that a press can reach the connection message in OnPurchase.
        bool enabled = true;
        if (p.Payment != Table::PaymentType::IAP) {
            price->SetText(rt::Format("{0:n0}", {p.m_paymentValue}).text.value_or(""));
        } else if (StoreReady()) {
            if (IAPManager::Instance()->HasNonConsumable(&p)) {
                price->SetText(Table::TextTable::Localize("purchased"));
                enabled = false;
            } else {
                price->SetText(p.Price());
            }
        } else {
            price->SetText(ReferencePrice(p.m_paymentValue));
        }
        Helper::ButtonExt::SetInteractable(m_purchaseButton.Get(), enabled);
    }
    int shown = 0;
    for (size_t j = 0; j < m_elements.size(); ++j) {
        RewardInfo* element = m_elements[j].Get();
        if (!element) continue;
        // Slots beyond the product's rewards, and slots whose reward is null, are hidden and not
        // counted in shown.
        const bool has = j < p.Products.size() && p.Products[j];
        element->gameObject().SetActive(has);
        if (has) {
            element->SetReward(*p.Products[j]);
            ++shown;
        }
    }
    // The plus signs stand between rewards, so there is one fewer: three rewards show indicators 0
    // and 1, one reward shows none. The cast to int matters with no rewards, where the limit is
    // -1; compared with an unsigned j, it would become a huge number and show every plus.
    for (size_t j = 0; j < m_plusIndicators.size(); ++j)
        if (rt::GameObject* plus = m_plusIndicators[j].Get()) plus->SetActive(static_cast<int>(j) < shown - 1);
    OnUpdateLanguage();
}

void ProductInfo::OnUpdateLanguage() {
    if (!Product) return;
    if (rt::Text* name = m_nameText.Get()) name->SetText(Table::TextTable::Localize(Product->m_nameTag));
    if (rt::Text* desc = m_descText.Get()) desc->SetText(Table::TextTable::Localize(Product->m_descTag));
}

void ProductInfo::OnPurchase() {
    if (!Product) return;
    // Has to stay ahead of DoPurchase, which is called on the manager without a further test.
    if (!StoreReady()) {
        UIManager::MessageBox("noti", "no_internet_connection");
        return;
    }
    // The answer may come after this tile is destroyed, so the lambda holds a Ref and not a bare
    // this.
    rt::Ref<ProductInfo> self(this);
    // The grant waits in the purchase manager's queue; a tile gone by the answer leaves it there
    // for the next shop to grant.
    const bool accepted = IAPManager::Instance()->DoPurchase(Product, [self](Table::ProductDefine* product, bool result) {
        if (ProductInfo* s = self.Get()) s->OnPurchsed(product, result);
        else ShowProgress(false);
    });
    // Shown only for an accepted order, because it is the answer to that order that hides it
    // again.
    if (accepted) ShowProgress(true);
}

void ProductInfo::OnPurchsed(Table::ProductDefine* product, bool result) {
    // Comes before the checks so that a failed or cancelled purchase also hides the progress
    // display.
    ShowProgress(false);
    if (!result || !product) return;
    // Granting is the shop's (the player record is the game's); a tile outside a shop leaves the
    // purchase queued for the next shop.
    UIShop* shop = gameObject().GetComponentInParent<UIShop>();
    // The take is the last condition on purpose: without a shop the evaluation stops before it and
    // the queue is untouched. Granting goes ahead only if the take succeeds, so a purchase the
    // manager does not hand over is not granted here.
    if (!shop || !IAPManager::IsValidInstance() || !IAPManager::Instance()->TakeDelayedProcessed(product->m_id)) return;
    SupplyPurchasedProduct(*product, nullptr);
    rt::Messenger::Broadcast(IAPManager::IAP_PURCHASED, rt::Messenger::Mode::Optional);
    // Redraws after the grant so that the price and button reflect what is now owned.
    UpdataData();
}

void ProductInfo::SupplyPurchasedProduct(const Table::ProductDefine& product, Callback callback) {
    // Without an enclosing shop nothing is granted and the callback is dropped without being
    // called.
    if (UIShop* shop = gameObject().GetComponentInParent<UIShop>()) shop->SupplyPurchasedProduct(product, std::move(callback));
}

}  // namespace Kestu::UI

// Product is not registered, since it is a runtime pointer that Start can find again from
// m_productId.
RT_REGISTER_TYPE(Kestu::UI::ProductInfo, "Kestu.UI.ProductInfo") {
    using P = Kestu::UI::ProductInfo;
    type.Field("m_productId", &P::m_productId);
    type.Field("m_iconImage", &P::m_iconImage);
    type.Field("m_nameText", &P::m_nameText);
    type.Field("m_descText", &P::m_descText);
    type.Field("m_bonusGroup", &P::m_bonusGroup);
    type.Field("m_bonusText", &P::m_bonusText);
    type.Field("m_paymentTypeImage", &P::m_paymentTypeImage);
    type.Field("m_priceText", &P::m_priceText);
    type.Field("m_plusIndicators", &P::m_plusIndicators);
    type.Field("m_elements", &P::m_elements);
    type.Field("m_purchaseButton", &P::m_purchaseButton);
    type.Operation("OnPurchase", &P::OnPurchase);
}

#pragma once
#include <string>
#include <vector>

#include "framework/tables/product_define.h"
#include "framework/ui/argument_list.h"
#include "framework/ui/reward_info.h"
#include "runtime/core/behaviour.h"
#include "runtime/core/ref.h"

namespace rt {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace rt

namespace Kestu::UI {

// One product tile of the shop: icon, name, description, bonus badge, payment kind, price and up
// to three rewards; buys the product when its button is pressed.
class ProductInfo : public rt::Behaviour {
public:
    RT_COMPONENT(ProductInfo);

    std::string m_productId;
    rt::Ref<rt::UiImage> m_iconImage;
    rt::Ref<rt::Text> m_nameText;
    rt::Ref<rt::Text> m_descText;
    rt::Ref<rt::GameObject> m_bonusGroup;
    rt::Ref<rt::Text> m_bonusText;
    rt::Ref<rt::UiImage> m_paymentTypeImage;
    rt::Ref<rt::Text> m_priceText;
    std::vector<rt::Ref<rt::GameObject>> m_plusIndicators;
    std::vector<rt::Ref<RewardInfo>> m_elements;
    rt::Ref<rt::Button> m_purchaseButton;

    Table::ProductDefine* Product = nullptr;

    void SetProduct(Table::ProductDefine* product);
    void UpdataData();
    void OnUpdateLanguage();
    void OnPurchase();
    void OnPurchsed(Table::ProductDefine* product, bool result);
    void SupplyPurchasedProduct(const Table::ProductDefine& product, Callback callback);

    // "+20%" in the current culture; the price while the store is not ready, "$4.99" or "$5".
    static std::string BonusText(float rate);
    static std::string ReferencePrice(double dollars);

protected:
    void Start() override;
};

}  // namespace Kestu::UI

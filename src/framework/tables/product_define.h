#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/platform/store_service.h"
#include "framework/tables/element.h"
#include "framework/tables/product_types.h"
#include "framework/tables/reward.h"

namespace Kestu::Table {

// One thing the shop sells: how it is paid for, its store codes, up to three rewards and its
// display keys. Columns arrive as text and are typed by Update().
class ProductDefine : public Element {
public:
    static constexpr int32_t MAX_PRODUCT = 3;

    std::string m_category;
    int32_t m_order = 0;
    std::string m_tag;
    std::string m_icon;
    std::string m_nameTag;
    std::string m_descTag;
    int32_t m_maxPurchase = 0;
    std::string m_paymentType;
    double m_paymentValue = 0;
    std::string m_iapType;
    std::string m_googleCode;
    std::string m_iosCode;
    std::string m_product1Type, m_product1Value;
    int32_t m_product1Count = 0;
    std::string m_product2Type, m_product2Value;
    int32_t m_product2Count = 0;
    std::string m_product3Type, m_product3Value;
    int32_t m_product3Count = 0;
    float m_bonusRate = 0;

    // Derived by Update().
    ProductCategory Category = ProductCategory::Unknown;
    PaymentType Payment = PaymentType::Unknown;
    Sys::ProductType IAPProductType = Sys::ProductType::Consumable;
    // Rewards packed from the front; empty slots hold nothing.
    std::array<std::unique_ptr<Reward>, MAX_PRODUCT> Products;
    // The store's product, attached by the purchase manager once the store is ready.
    std::shared_ptr<Sys::StoreProduct> IAPProduct;

    ProductDefine() = default;
    ProductDefine(const ProductDefine& other);
    ProductDefine& operator=(const ProductDefine&) = delete;

    void Update() override;
    bool SetColumn(std::string_view column, std::string value) override;

    // The store's price text; "UNKNOWN" while no store product is attached.
    std::string Price() const;
    std::string Name() const;
    std::string Desc() const;
    // The m_icon image of the Shop category of the icon table.
    std::shared_ptr<const rt::Sprite> Icon() const;
    const std::string& IAPCode() const;
    // Rewards that are there, in slot order.
    int32_t RewardCount() const;
};

}  // namespace Kestu::Table

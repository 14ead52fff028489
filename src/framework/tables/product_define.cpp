/*
 * Holds one shop product, from its authored text cells to the typed values and display data the
 * shop asks for. SetColumn() fills the text and number fields, and Update() derives the enums and
 * the reward slots from them, so it must run again after a column changes. Price, icon, name and
 * description are worked out on each call from the attached store product, the icon table and the
 * text table.
 */
#include "framework/tables/product_define.h"

#include "framework/platform/device.h"
#include "framework/tables/column_parse.h"
#include "framework/tables/icon_table.h"
#include "framework/tables/table.h"
#include "framework/tables/text_table.h"

namespace Kestu::Table {

// The unique_ptr slots rule out a defaulted copy, so the fields are listed by hand. A field added
// to the class but not here would silently start at its default value in every copy. IAPProduct is
// a shared pointer, so both rows refer to the same store product.
ProductDefine::ProductDefine(const ProductDefine& other)
    : Element(other),
      m_category(other.m_category), m_order(other.m_order), m_tag(other.m_tag), m_icon(other.m_icon),
      m_nameTag(other.m_nameTag), m_descTag(other.m_descTag), m_maxPurchase(other.m_maxPurchase),
      m_paymentType(other.m_paymentType), m_paymentValue(other.m_paymentValue), m_iapType(other.m_iapType),
      m_googleCode(other.m_googleCode), m_iosCode(other.m_iosCode),
      m_product1Type(other.m_product1Type), m_product1Value(other.m_product1Value), m_product1Count(other.m_product1Count),
      m_product2Type(other.m_product2Type), m_product2Value(other.m_product2Value), m_product2Count(other.m_product2Count),
      m_product3Type(other.m_product3Type), m_product3Value(other.m_product3Value), m_product3Count(other.m_product3Count),
      m_bonusRate(other.m_bonusRate), Category(other.Category), Payment(other.Payment),
      IAPProductType(other.IAPProductType), IAPProduct(other.IAPProduct) {
    // Each copy gets its own Reward objects; an empty slot stays empty at the same position.
    for (size_t i = 0; i < Products.size(); ++i)
        if (other.Products[i]) Products[i] = std::make_unique<Reward>(*other.Products[i]);
}

void ProductDefine::Update() {
    // Text that names no member is logged and becomes Unknown, so a misspelt category leaves the
    // row out of the named category lists.
    Category = Table::EnumParse(m_category, ProductCategory::Unknown);
    Payment = Table::EnumParse(m_paymentType, PaymentType::Unknown);
    // An empty kind is a consumable without a word.
    IAPProductType = m_iapType.empty() ? Sys::ProductType::Consumable
                                       : Table::EnumParse(m_iapType, Sys::ProductType::Consumable);
    // Emptied first so that a second Update() with fewer rewards leaves none of the old ones
    // behind.
    for (auto& slot : Products) slot.reset();
    size_t fill = 0;
    // The texts are pointed to rather than copied; the counts are copied.
    const std::array<std::tuple<const std::string*, const std::string*, int32_t>, MAX_PRODUCT> columns = {
        std::tuple{&m_product1Type, &m_product1Value, m_product1Count},
        std::tuple{&m_product2Type, &m_product2Value, m_product2Count},
        std::tuple{&m_product3Type, &m_product3Value, m_product3Count}};
    for (const auto& [type, value, count] : columns) {
        // An empty type skips its column without using up a slot. With product1Type empty,
        // product2Type "GamePoint" and product3Type "Item", the rewards land in slots 0 and 1 and
        // slot 2 stays null. A type that is filled in but not recognised still takes a slot, as an
        // Unknown reward.
        if (type->empty()) continue;
        Products[fill++] = std::make_unique<Reward>(std::string_view(*type), *value, count);
    }
}

bool ProductDefine::SetColumn(std::string_view column, std::string value) {
    struct TextColumn {
        std::string_view name;
        std::string ProductDefine::*field;
    };
    // Maps column names to member pointers, so a new text column needs one more entry and a larger
    // array size.
    static constexpr std::array<TextColumn, 16> TEXTS = {{
        {"category", &ProductDefine::m_category},         {"tag", &ProductDefine::m_tag},
        {"icon", &ProductDefine::m_icon},                 {"nameTag", &ProductDefine::m_nameTag},
        {"descTag", &ProductDefine::m_descTag},           {"paymentType", &ProductDefine::m_paymentType},
        {"iapType", &ProductDefine::m_iapType},           {"googleCode", &ProductDefine::m_googleCode},
        {"iosCode", &ProductDefine::m_iosCode},           {"product1Type", &ProductDefine::m_product1Type},
        {"product1Value", &ProductDefine::m_product1Value}, {"product2Type", &ProductDefine::m_product2Type},
        {"product2Value", &ProductDefine::m_product2Value}, {"product3Type", &ProductDefine::m_product3Type},
        {"product3Value", &ProductDefine::m_product3Value}, {"id", nullptr},
    }};
    for (const auto& c : TEXTS) {
        // The "id" entry has no field and is passed over here, which lets it reach
        // Element::SetColumn() at the end.
        if (c.name != column || !c.field) continue;
        this->*c.field = std::move(value);
        return true;
    }
    // As with the number columns below, true only says that the column is known; an unreadable
    // number is logged by ParseColumn and the old value stays.
    if (column == "order") return ParseColumn(value, m_order, m_id, column), true;
    if (column == "maxPurchase") return ParseColumn(value, m_maxPurchase, m_id, column), true;
    if (column == "paymentValue") return ParseColumn(value, m_paymentValue, m_id, column), true;
    if (column == "product1Count") return ParseColumn(value, m_product1Count, m_id, column), true;
    if (column == "product2Count") return ParseColumn(value, m_product2Count, m_id, column), true;
    if (column == "product3Count") return ParseColumn(value, m_product3Count, m_id, column), true;
    if (column == "bonusRate") return ParseColumn(value, m_bonusRate, m_id, column), true;
    return Element::SetColumn(column, std::move(value));
}

std::string ProductDefine::Price() const { return IAPProduct ? IAPProduct->localizedPriceString : "UNKNOWN"; }
std::shared_ptr<const rt::Sprite> ProductDefine::Icon() const {
    if (!IconTable::IsValidInstance()) return nullptr;
    return IconTable::Instance()->GetIcon(m_icon, IconTable::Category::Shop);
}
std::string ProductDefine::Name() const { return TextTable::Localize(m_nameTag); }
std::string ProductDefine::Desc() const { return TextTable::Localize(m_descTag); }
// Each platform other than the iPhone player gets m_googleCode. The reference points into this row
// and is valid no longer than the row.
const std::string& ProductDefine::IAPCode() const {
    return Sys::Device::Platform() == Sys::RuntimePlatform::IPhonePlayer ? m_iosCode : m_googleCode;
}

// Update() packs the slots from the front, so a result of 2 means that slots 0 and 1 are filled.
int32_t ProductDefine::RewardCount() const {
    int32_t n = 0;
    for (const auto& slot : Products) n += slot ? 1 : 0;
    return n;
}

}  // namespace Kestu::Table

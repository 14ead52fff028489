/*
 * Defines the product and payment kinds together with the names that table columns use for them.
 * Table::EnumParse() finds each EnumMembers() overload through the enumeration's namespace, so it
 * must stay beside its enum.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Kestu::Table {

enum class ProductCategory : int32_t { Unknown = 0, GamePoint = 1, Booster = 2, Package = 3 };
constexpr auto EnumMembers(ProductCategory) {
    using P = std::pair<std::string_view, ProductCategory>;
    // A member left out of this list could no longer be parsed by name, only by its number.
    return std::array{P{"Unknown", ProductCategory::Unknown}, P{"GamePoint", ProductCategory::GamePoint},
                      P{"Booster", ProductCategory::Booster}, P{"Package", ProductCategory::Package}};
}

enum class PaymentType : int32_t { Unknown = 0, GamePoint = 1, IAP = 2, IAPNonConsumable = 3 };
constexpr auto EnumMembers(PaymentType) {
    using P = std::pair<std::string_view, PaymentType>;
    return std::array{P{"Unknown", PaymentType::Unknown}, P{"GamePoint", PaymentType::GamePoint},
                      P{"IAP", PaymentType::IAP}, P{"IAPNonConsumable", PaymentType::IAPNonConsumable}};
}
// A value without a member, such as 7 read from a numeric cell, also gives "Unknown".
constexpr std::string_view PaymentName(PaymentType type) {
    for (const auto& [name, value] : EnumMembers(PaymentType{}))
        if (value == type) return name;
    return "Unknown";
}

}  // namespace Kestu::Table

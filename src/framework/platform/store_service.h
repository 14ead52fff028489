#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Kestu::Sys {

// The purchase service's kinds of product.
enum class ProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };
constexpr auto EnumMembers(ProductType) {
    using P = std::pair<std::string_view, ProductType>;
    return std::array{P{"Consumable", ProductType::Consumable}, P{"NonConsumable", ProductType::NonConsumable},
                      P{"Subscription", ProductType::Subscription}};
}

enum class InitializationFailureReason : int32_t { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
std::string_view ReasonName(InitializationFailureReason reason);
std::string_view ReasonName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult : int32_t { Complete, Pending };

// One product as the store knows it. A receipt is held while the player owns it (non-consumables)
// or while a purchase waits to be confirmed.
struct StoreProduct {
    std::string definitionId;
    ProductType type = ProductType::Consumable;
    std::string localizedPriceString;
    std::string receipt;
    std::string transactionID;
    bool HasReceipt() const { return !receipt.empty(); }
};

// A product to register: the game's id, its kind, and its code in each store ("GooglePlay",
// "AppleAppStore").
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::map<std::string, std::string, std::less<>> storeIds;
};

// The purchase service's answers, on the main thread and never from inside the call that caused
// them. Every completed purchase is handed over once through ProcessPurchase; one answered
// Pending is handed over again at the next start until it is confirmed.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

// The in-app purchase service. The service installed by default never becomes ready; the desktop
// installs a stand-in store with a purchase sheet.
class StoreService {
public:
    virtual ~StoreService() = default;

    static StoreService& Current();
    static void Install(std::unique_ptr<StoreService> service);

    // Starts the service with these products; it answers through the listener.
    virtual void Initialize(StoreListener* listener, std::vector<ProductDefinition> products) {}
    // Drops the listener (its owner is going away).
    virtual void Detach(const StoreListener* listener) {}
    // The store's products, valid after OnInitialized.
    virtual std::vector<std::shared_ptr<StoreProduct>> Products() const { return {}; }
    virtual std::shared_ptr<StoreProduct> WithID(std::string_view id) const;
    virtual void InitiatePurchase(const std::shared_ptr<StoreProduct>& product) {}
    // Finishes a purchase answered Pending: a consumable is consumed.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) {}
    // Apple's restore; the callback learns whether the restore ran.
    virtual void RestoreTransactions(std::function<void(bool)> callback) {
        if (callback) callback(false);
    }
};

}  // namespace Kestu::Sys

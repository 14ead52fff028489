#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/generic/system_behaviour.h"
#include "framework/platform/store_service.h"
#include "framework/tables/product_define.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// Connects the product table to the store: registers the store-sold products, attaches the
// store's live products once it answers, runs one purchase at a time, and keeps every completed
// purchase in a stored queue until it is granted, so a purchase is granted exactly once even when
// the game quits or the buying screen goes away first. It grants nothing itself.
class IAPManager : public Generic::SystemBehaviour<IAPManager>, public Sys::StoreListener {
public:
    RT_COMPONENT(IAPManager);
    static constexpr std::string_view ClassName() { return "Kestu.IAPManager"; }

    static constexpr std::string_view IAP_INITIALIZED = "IAP_INITIALIZED";
    static constexpr std::string_view IAP_PURCHASED = "IAP_PURCHASED";
    // Settings-store key of the queue of purchases not granted yet.
    static constexpr std::string_view PENDING_KEY = "dururavevuz.iap.pending";
    static constexpr std::string_view GOOGLE_PLAY = "GooglePlay";
    static constexpr std::string_view APPLE_APP_STORE = "AppleAppStore";

    using PurchaseCallback = std::function<void(Table::ProductDefine*, bool)>;

    // A completed purchase waiting to be granted.
    struct Delayed {
        std::string productId;
        std::string transactionId;
        bool operator==(const Delayed&) const = default;
    };

    bool IsInitialized() const { return m_isInitialized; }
    void SetIsInitialized(bool initialized) { m_isInitialized = initialized; }
    Table::ProductDefine* PurchaseProduct() const { return m_purchaseProduct; }

    void Initialize(std::function<void(bool)> callback) override;
    // False, and nothing happens, for a product not sold through the store, one the store did not
    // return, or while another purchase runs.
    bool DoPurchase(Table::ProductDefine* product, PurchaseCallback callback);
    bool RestorePurchases(std::function<void(bool)> callback);
    bool HasNonConsumable(const Table::ProductDefine* product) const;

    // The queue of purchases to grant, oldest first; stored, so it survives a quit.
    const std::deque<Delayed>& DelayedProcessed() const { return m_delayed; }
    bool HasDelayedProcessed() const { return !m_delayed.empty(); }
    // Takes the oldest queued purchase of that product (the buyer grants it); false when none is
    // queued, so a purchase already granted is not granted twice.
    bool TakeDelayedProcessed(std::string_view productId);
    // Takes the oldest queued purchase of any product.
    std::optional<Delayed> PopDelayedProcessed();
    // Reads the stored queue again (start-up; tests).
    void LoadDelayedProcessed();

    // Store answers.
    void OnInitialized() override;
    void OnInitializeFailed(Sys::InitializationFailureReason reason) override;
    Sys::PurchaseProcessingResult ProcessPurchase(const Sys::StoreProduct& product) override;
    void OnPurchaseFailed(const Sys::StoreProduct& product, Sys::PurchaseFailureReason reason) override;

    // The stored queue's text: a JSON list of {"product", "transaction"}. Anything else reads as
    // an empty queue, logged.
    static std::deque<Delayed> ParseDelayed(std::string_view text);
    static std::string WriteDelayed(const std::deque<Delayed>& queue);

protected:
    void OnAwakeSingleton() override;
    void OnDestroySingleton() override;

private:
    void SaveDelayed() const;

    Table::ProductDefine* m_purchaseProduct = nullptr;
    PurchaseCallback m_purchaseCallback;
    bool m_isInitialized = false;
    std::function<void(bool)> m_initCallback;
    std::deque<Delayed> m_delayed;
};

}  // namespace Kestu

/*
 * Carries a purchase from the product table through the store and into a stored queue. Initialize
 * registers the table's rows, and OnInitialized attaches the store's products to them, without
 * which DoPurchase refuses. A started purchase ends in ProcessPurchase or OnPurchaseFailed, and
 * both free the single purchase slot. Completed purchases wait in m_delayed until a caller takes
 * them out to grant them, and each change made to the queue by these steps is written to the
 * settings store straight away.
 */
#include "framework/services/iap_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "framework/platform/ascii.h"
#include "framework/platform/device.h"
#include "framework/services/service_ui.h"
#include "framework/tables/product_table.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"
#include "runtime/serial/json_parse.h"

namespace Kestu {

using Table::PaymentType;
using Table::ProductDefine;

namespace {

ProductDefine* FindProduct(std::string_view id) {
    Table::ProductTable* table = Table::ProductTable::Instance();
    return table ? table->Find<ProductDefine>(id) : nullptr;
}
}  // namespace

// The stored queue is read at awake, before the store can hand over purchases, so new entries join
// the old ones instead of replacing them.
void IAPManager::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    LoadDelayedProcessed();
}

// The store holds a plain pointer to this listener, which must not outlive the object.
void IAPManager::OnDestroySingleton() { Sys::StoreService::Current().Detach(this); }

void IAPManager::Initialize(std::function<void(bool)> callback) {
    m_initCallback = std::move(callback);
    std::vector<Sys::ProductDefinition> products;
    if (Table::ProductTable* table = Table::ProductTable::Instance()) {
        for (const auto& row : table->m_tables) {
            // Subscriptions and rows paid for by other means are not registered, so they never get
            // a store product.
            if (row->Payment != PaymentType::IAP || row->IAPProductType == Sys::ProductType::Subscription) continue;
            products.push_back({row->m_id, row->IAPProductType,
                                {{std::string(GOOGLE_PLAY), row->m_googleCode}, {std::string(APPLE_APP_STORE), row->m_iosCode}}});
        }
    } else {
        Log::Error("IAPManager: no product table is prepared; the store starts without products");
    }
    Sys::StoreService::Current().Initialize(this, std::move(products));
}

void IAPManager::OnInitialized() {
    Log::Trace("Initialized - IAP Manager");
    for (const auto& product : Sys::StoreService::Current().Products())
        if (ProductDefine* row = product ? FindProduct(product->definitionId) : nullptr) row->IAPProduct = product;
    // Set before the callback and the broadcast, so code they reach can already call
    // RestorePurchases or HasNonConsumable.
    m_isInitialized = true;
    if (auto cb = std::exchange(m_initCallback, nullptr)) cb(true);
    rt::Messenger::Broadcast(IAP_INITIALIZED, rt::Messenger::Mode::Optional);
}

void IAPManager::OnInitializeFailed(Sys::InitializationFailureReason reason) {
    Log::Warning("Initialize Failed - IAP Manager\n" + std::string(Sys::ReasonName(reason)));
    m_isInitialized = false;
    if (auto cb = std::exchange(m_initCallback, nullptr)) cb(false);
}

// True means only that the purchase was started; its outcome comes through the callback. After
// false the callback is not called.
bool IAPManager::DoPurchase(ProductDefine* product, PurchaseCallback callback) {
    if (!product || product->Payment != PaymentType::IAP) return false;
    if (!product->IAPProduct) {
        Log::Warning("IAPManager: the store has no product " + product->m_id);
        return false;
    }
    if (m_purchaseProduct) {
        Log::Warning("IAPManager: a purchase of " + m_purchaseProduct->m_id + " is still running");
        return false;
    }
    // Product and callback are in place before the store is called, since its answer is matched
    // against them.
    m_purchaseProduct = product;
    m_purchaseCallback = std::move(callback);
    Sys::StoreService::Current().InitiatePurchase(product->IAPProduct);
    return true;
}

Sys::PurchaseProcessingResult IAPManager::ProcessPurchase(const Sys::StoreProduct& product) {
    // Kept before the store is told, so a quit in between grants it at the next start; a purchase
    // the store hands over again (not confirmed last time) is queued once.
    const Delayed entry{product.definitionId, product.transactionID};
    // Without a transaction id a repeat cannot be told from a second purchase, so such an entry is
    // always queued. With one, product "gems" and transaction "T1" handed over twice while still
    // queued leaves a single entry.
    if (entry.transactionId.empty() || std::find(m_delayed.begin(), m_delayed.end(), entry) == m_delayed.end()) {
        m_delayed.push_back(entry);
        SaveDelayed();
    }
    ProductDefine* row = FindProduct(product.definitionId);
    // A purchase nobody is waiting for, such as one left from an earlier run, is just queued. The
    // null check keeps an unknown product from matching an empty slot.
    if (m_purchaseProduct && row == m_purchaseProduct) {
        // The slot is emptied before the callback runs, so the callback may start the next
        // purchase. The entry is already queued by then, so it can also call TakeDelayedProcessed.
        auto cb = std::exchange(m_purchaseCallback, nullptr);
        m_purchaseProduct = nullptr;
        if (cb) cb(row, true);
    }
    // Complete is enough because the stored queue, not the store, now remembers what is still to
    // be granted.
    return Sys::PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const Sys::StoreProduct& product, Sys::PurchaseFailureReason reason) {
    ServiceUI::HideIndicator();
    // The purchase is over now; the buyer hears of it when the box closes, however it closes.
    ProductDefine* row = m_purchaseProduct;
    // Callback and row move into the message box's closure, so a new purchase started while the
    // box is open cannot disturb them.
    auto cb = std::exchange(m_purchaseCallback, nullptr);
    m_purchaseProduct = nullptr;
    ServiceUI::ShowMessage("noti", "iap_error_" + Sys::LowerAscii(Sys::ReasonName(reason)), "confirm",
                           [row, cb = std::move(cb)] {
                               if (cb) cb(row, false);
                           });
}

// False means the restore was not started and the callback will not be called. True means it was
// started, and the callback later tells whether it ran.
bool IAPManager::RestorePurchases(std::function<void(bool)> callback) {
    if (!m_isInitialized) {
        Log::Trace("RestorePurchases FAIL. Not initialized.");
        return false;
    }
    const Sys::RuntimePlatform platform = Sys::Device::Platform();
    if (platform != Sys::RuntimePlatform::IPhonePlayer && platform != Sys::RuntimePlatform::OSXPlayer) {
        Log::Trace("RestorePurchases FAIL. Not supported on this platform. Current = " +
                   std::string(Sys::Device::PlatformName(platform)));
        return false;
    }
    Log::Trace("RestorePurchases started ...");
    Sys::StoreService::Current().RestoreTransactions([callback = std::move(callback)](bool result) {
        Log::Trace(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                   ". If no further messages, no purchases available to restore.");
        if (callback) callback(result);
    });
    return true;
}

// Ownership is judged by the receipt the store holds, so before initialization the answer is false
// even for an owned product.
bool IAPManager::HasNonConsumable(const ProductDefine* product) const {
    if (!product || !m_isInitialized || product->IAPProductType != Sys::ProductType::NonConsumable) return false;
    const auto store = Sys::StoreService::Current().WithID(product->m_id);
    if (!store || !store->HasReceipt()) return false;
    Log::Trace(product->m_id + " - transactionID: " + store->transactionID);
    return true;
}

// Searches from the front, so the oldest match goes first. The shorter queue is saved before
// returning, and after true the caller is the one who has to grant the product.
bool IAPManager::TakeDelayedProcessed(std::string_view productId) {
    const auto it = std::find_if(m_delayed.begin(), m_delayed.end(), [&](const Delayed& d) { return d.productId == productId; });
    if (it == m_delayed.end()) return false;
    m_delayed.erase(it);
    SaveDelayed();
    return true;
}

std::optional<IAPManager::Delayed> IAPManager::PopDelayedProcessed() {
    if (m_delayed.empty()) return std::nullopt;
    Delayed d = std::move(m_delayed.front());
    m_delayed.pop_front();
    SaveDelayed();
    return d;
}

void IAPManager::LoadDelayedProcessed() { m_delayed = ParseDelayed(rt::SettingsStore::Current().GetString(PENDING_KEY)); }

void IAPManager::SaveDelayed() const {
    rt::SettingsStore& store = rt::SettingsStore::Current();
    // An empty queue is stored as no key at all rather than as an empty list.
    if (m_delayed.empty()) store.DeleteKey(PENDING_KEY);
    else store.SetString(PENDING_KEY, WriteDelayed(m_delayed));
    store.Save();
}

std::deque<IAPManager::Delayed> IAPManager::ParseDelayed(std::string_view text) {
    std::deque<Delayed> out;
    // Empty text is an ordinary empty queue and is not logged as an error.
    if (text.empty()) return out;
    const nlohmann::json doc = rt::ParseJsonShallow(text);
    if (!doc.is_array()) {
        Log::Error("IAPManager: the stored purchase queue is not a list; dropped");
        return out;
    }
    for (const auto& item : doc) {
        // An item that is not an object gets the end iterator, so the next check skips it like an
        // object without a product.
        const auto product = item.is_object() ? item.find("product") : item.end();
        if (product == item.end() || !product->is_string() || product->get_ref<const std::string&>().empty()) {
            Log::Error("IAPManager: a stored purchase without a product; skipped");
            continue;
        }
        // The transaction is optional. The list [{"product":"gems"},{"transaction":"T1"}] yields
        // one entry, "gems" with an empty transaction id; the second item is skipped.
        const auto transaction = item.find("transaction");
        out.push_back({product->get<std::string>(),
                       transaction != item.end() && transaction->is_string() ? transaction->get<std::string>() : ""});
    }
    return out;
}

std::string IAPManager::WriteDelayed(const std::deque<Delayed>& queue) {
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& d : queue) doc.push_back({{"product", d.productId}, {"transaction", d.transactionId}});
    // Writes compact text on one line. Invalid UTF-8 in an id is replaced instead of making dump
    // throw, so saving the queue still goes through.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Kestu

RT_REGISTER_TYPE(Kestu::IAPManager, "Kestu.IAPManager") {}

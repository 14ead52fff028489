/*
 * Follows purchases through IAPManager against a scripted store: start-up, buying, failure boxes,
 * ownership, restoring and recovery after a killed process. A completed purchase is reported to
 * the caller and also queued until something takes it, and an ungranted one is queued again at the
 * next start. Start builds the store, the product table and the manager in that order, and tests
 * then step time past the store's delay. Failures are reported only through a message box, whose
 * close action the fixture keeps so that a test decides when it closes.
 */
#include "framework/services/iap_manager.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "framework/platform/device.h"
#include "framework/services/service_ui.h"
#include "runtime/core/game_object.h"
#include "runtime/core/messenger.h"
#include "runtime/core/resources.h"
#include "service_fixture.h"
#include "support/log_capture.h"

using Kestu::IAPManager;
using Kestu::ServiceUI;
using Kestu::Sys::DesktopStore;
using Kestu::Sys::ServiceScript;
using Kestu::Table::ProductDefine;
using services_test::ServiceFixture;
using testing_support::LogCapture;

namespace {

struct IapTest : ServiceFixture {
    IAPManager* iap = nullptr;
    // Filled together with the close actions, so the same index in both lists means the same box.
    std::vector<std::string> boxes;            // message keys shown
    std::vector<std::function<void()>> close;  // their close actions
    int indicatorHides = 0;

    IapTest() {
        ServiceUI::Install([] {}, [this] { ++indicatorHides; },
                           [this](std::string_view caption, std::string_view message, std::string_view button,
                                  std::function<void()> onClosed) {
                               EXPECT_EQ(caption, "noti");
                               EXPECT_EQ(button, "confirm");
                               boxes.emplace_back(message);
                               close.push_back(std::move(onClosed));
                           });
    }
    ~IapTest() override {
        // The installed handlers capture this fixture, so they are removed before its members go.
        ServiceUI::Reset();
        // Undoes the platform that the restore test sets.
        Kestu::Sys::Device::ResetOverrides();
    }
    // The store and the manager as one start of the game makes them.
    void Start(ServiceScript script = {}) {
        // Replaces whatever delay the script carried, so the 0.1 s step below is enough for the
        // store to answer.
        script.storeSeconds = 0.05f;
        Install(script);
        Products();
        iap = rt::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
        iap->Initialize(nullptr);
        h->StepSeconds(0.1f);
    }
    ProductDefine* Row(const char* id) { return products->Find<ProductDefine>(id); }
};

TEST_F(IapTest, OnlyStoreRowsRegisterAndPricesAttachWhenTheStoreAnswers) {
    int initialized = 0;
    // Added before Start so that an event sent during start-up is not missed. It refers to a
    // local, hence the removal by owner right after.
    rt::Messenger::AddListener(IAPManager::IAP_INITIALIZED, [&] { ++initialized; }, this);
    Start();
    rt::Messenger::RemoveAllOf(this);
    EXPECT_TRUE(iap->IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(Row("product_hints_small")->Price(), "$0.99");
    EXPECT_EQ(Row("product_vip")->Price(), "UNKNOWN") << "subscriptions are not registered";
    EXPECT_EQ(Row("product_points")->IAPProduct, nullptr);
    EXPECT_FALSE(iap->DoPurchase(Row("product_points"), nullptr)) << "paid with game points";
    EXPECT_FALSE(iap->DoPurchase(Row("product_vip"), nullptr)) << "no store product";
}

TEST_F(IapTest, APurchaseIsReportedOnceWithItsProductAndQueuedUntilGranted) {
    Start();
    std::vector<std::pair<ProductDefine*, bool>> heard;
    ASSERT_TRUE(iap->DoPurchase(Row("product_hints_small"), [&](ProductDefine* p, bool ok) { heard.emplace_back(p, ok); }));
    // The refusal must not disturb the purchase in progress, which still reports exactly once,
    // with its own product.
    EXPECT_FALSE(iap->DoPurchase(Row("product_hints_large"), nullptr)) << "one purchase at a time";
    h->StepSeconds(0.1f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, Row("product_hints_small"));
    EXPECT_TRUE(heard[0].second);
    ASSERT_EQ(iap->DelayedProcessed().size(), 1u);
    // Takes the entry out and says whether there was one, which keeps a caller from granting the
    // same purchase twice.
    EXPECT_TRUE(iap->TakeDelayedProcessed("product_hints_small"));
    EXPECT_FALSE(iap->TakeDelayedProcessed("product_hints_small")) << "granted once";
    EXPECT_TRUE(iap->DoPurchase(Row("product_hints_large"), nullptr)) << "the first purchase is over";
}

TEST_F(IapTest, EveryFailureShowsItsKeyAndReportsFalseWhenTheBoxCloses) {
    // Each key is "iap_error_" followed by the reason in lower case, so UserCancelled gives
    // iap_error_usercancelled.
    const std::vector<std::pair<std::string, std::string>> reasons = {
        {"PurchasingUnavailable", "iap_error_purchasingunavailable"},
        {"ExistingPurchasePending", "iap_error_existingpurchasepending"},
        {"ProductUnavailable", "iap_error_productunavailable"},
        {"SignatureInvalid", "iap_error_signatureinvalid"},
        {"UserCancelled", "iap_error_usercancelled"},
        {"PaymentDeclined", "iap_error_paymentdeclined"},
        {"DuplicateTransaction", "iap_error_duplicatetransaction"},
        {"Unknown", "iap_error_unknown"},
    };
    for (const auto& [reason, key] : reasons) {
        SCOPED_TRACE(reason);
        ServiceScript script;
        script.purchaseOutcome = reason;
        Restart();  // the engine goes, and the manager with it
        Start(script);
        // Boxes from earlier rows would otherwise sit at index 0, which is read below.
        boxes.clear();
        close.clear();
        std::vector<bool> heard;
        ASSERT_TRUE(iap->DoPurchase(Row("product_hints_small"), [&](ProductDefine* p, bool ok) {
            EXPECT_EQ(p, Row("product_hints_small"));
            heard.push_back(ok);
        }));
        // The counter runs on across rows, so only the difference made by this failure is checked.
        const int hides = indicatorHides;
        h->StepSeconds(0.1f);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], key);
        EXPECT_EQ(indicatorHides, hides + 1);
        EXPECT_TRUE(heard.empty()) << "reported only when the box closes";
        EXPECT_EQ(iap->PurchaseProduct(), nullptr) << "a box left open does not lock purchases";
        // The close action carries the report to the caller. A failed purchase also leaves nothing
        // in the queue to grant.
        close[0]();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FALSE(heard[0]);
        EXPECT_TRUE(iap->DelayedProcessed().empty());
    }
}

TEST_F(IapTest, AdFreeIsOwnedAcrossRestartsAndConsumablesNeverAre) {
    Start();
    EXPECT_FALSE(iap->HasNonConsumable(Row("product_no_ads")));
    ASSERT_TRUE(iap->DoPurchase(Row("product_no_ads"), nullptr));
    h->StepSeconds(0.1f);
    EXPECT_TRUE(iap->HasNonConsumable(Row("product_no_ads")));
    ASSERT_TRUE(iap->DoPurchase(Row("product_hints_small"), nullptr));
    h->StepSeconds(0.1f);
    // A consumable can be bought again, so it does not count as owned even straight after a
    // purchase.
    EXPECT_FALSE(iap->HasNonConsumable(Row("product_hints_small")));

    Restart();
    // The restart destroyed the manager this pointed to.
    iap = nullptr;
    Start();
    // The manager is new and nothing was bought since, so ownership must come from what was
    // stored.
    EXPECT_TRUE(iap->HasNonConsumable(Row("product_no_ads")));
}

TEST_F(IapTest, RestoreRunsOnlyOnApplePlatforms) {
    LogCapture cap;
    // Start is not used, because the first check needs a manager that exists but is not yet
    // initialized. Its 0.05 s store delay is therefore not set either, and the steps below are
    // longer.
    Install();
    Products();
    iap = rt::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    EXPECT_FALSE(iap->RestorePurchases(nullptr));
    EXPECT_TRUE(cap.Contains("RestorePurchases FAIL. Not initialized."));
    iap->Initialize(nullptr);
    h->StepSeconds(0.4f);
    EXPECT_FALSE(iap->RestorePurchases(nullptr));
    EXPECT_TRUE(cap.Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
    // Only the reported platform changes: the same manager that just refused now accepts.
    Kestu::Sys::Device::SetPlatform(Kestu::Sys::RuntimePlatform::IPhonePlayer);
    bool restored = false;
    EXPECT_TRUE(iap->RestorePurchases([&](bool ok) { restored = ok; }));
    h->StepSeconds(0.4f);
    EXPECT_TRUE(restored);
}

TEST_F(IapTest, AStartFailureIsLoggedAndRefusesPurchases) {
    LogCapture cap;
    ServiceScript script;
    script.storeStart = "NoProductsAvailable";
    // Begins as true, so a callback that never ran would fail the check below.
    bool answer = true;
    script.storeSeconds = 0.05f;
    Install(script);
    Products();
    iap = rt::GameObject::Create("IAPManager")->AddComponent<IAPManager>();
    iap->Initialize([&](bool ok) { answer = ok; });
    h->StepSeconds(0.1f);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(iap->IsInitialized());
    EXPECT_TRUE(cap.Contains("Initialize Failed - IAP Manager\nNoProductsAvailable"));
    EXPECT_FALSE(iap->DoPurchase(Row("product_hints_small"), nullptr));
}

// The process is killed once the purchase is bought, before any screen granted it: the next start
// grants it once, and the one after that not again.
TEST_F(IapTest, APurchaseLeftByAKilledProcessIsGrantedOnceAtTheNextStart) {
    // The child gets a copy of the fixture, including its folder paths, so both processes use the
    // same files. Changes to the child's memory do not reach the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Start();
        iap->DoPurchase(Row("product_hints_large"), nullptr);
        h->StepSeconds(0.1f);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything and
        // only what is already on disk survives.
        if (iap->DelayedProcessed().size() == 1) raise(SIGKILL);
        // Reached only if the purchase was not queued. _exit keeps the child from returning into
        // the test runner and running on as a second copy.
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with code 3 is not a signal, so it fails here instead of letting the rest run
    // without a purchase.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not reach the purchase";

    // The parent's objects were made before the fork, so they are rebuilt to read what the child
    // left behind.
    Restart();
    Start();
    ASSERT_EQ(iap->DelayedProcessed().size(), 1u);
    EXPECT_EQ(iap->DelayedProcessed()[0].productId, "product_hints_large");
    EXPECT_TRUE(iap->PopDelayedProcessed().has_value());
    // Taking the purchase must also clear it from the store's own file, or the next start would
    // deliver it again.
    EXPECT_TRUE(DesktopStore::ParseStored(rt::Resources::ReadFile(DesktopStore::File()).value_or("")).pending.empty());

    Restart();
    iap = nullptr;
    Start();
    EXPECT_TRUE(iap->DelayedProcessed().empty());
}

TEST(IapQueue, StoredQueueReadsBackAndRefusesJunk) {
    const std::deque<IAPManager::Delayed> q = {{"a", "t1"}, {"b", ""}};
    // The round trip includes an empty transaction, which must be kept and not dropped as invalid.
    EXPECT_EQ(IAPManager::ParseDelayed(IAPManager::WriteDelayed(q)), q);
    LogCapture cap;
    EXPECT_TRUE(IAPManager::ParseDelayed("{\"product\": 1}").empty());
    // The empty product and the bare 3 are refused. The third entry stays although its transaction
    // is a number, because a usable product name is enough.
    EXPECT_EQ(IAPManager::ParseDelayed(R"([{"product": ""}, 3, {"product": "x", "transaction": 5}])").size(), 1u);
    EXPECT_TRUE(IAPManager::ParseDelayed(std::string(100000, '[') + std::string(100000, ']')).empty()) << "too deep to parse";
}

}  // namespace

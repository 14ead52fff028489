/*
 * Runs the game to its main scene with scripted store, ad and share services, then drives the
 * shop, reward, daily claim and service sheet screens and checks the hint points that result. Time
 * moves only when a test calls Seconds, so each wait must outlast the scripted store delay or the
 * animation before it. A purchase made with the shop open is granted at once; one made with it
 * closed queues in the IAP manager until the shop opens. Derived fixtures swap the services after
 * the base constructor has started the game, and so must initialize the managers again. Culture,
 * clock, data folder and services are global, and the fixture's destructor resets them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../flow/game_fixture.h"
#include "framework/platform/desktop_services.h"
#include "framework/services/iap_manager.h"
#include "framework/tables/daily_reward_table.h"
#include "framework/tables/product_table.h"
#include "framework/ui/product_info.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_reward_message.h"
#include "framework/ui/ui_service_sheet.h"
#include "framework/services/ad_manager.h"
#include "game/screens/ui_daily_reward.h"
#include "game/screens/ui_shop_wrapper.h"
#include "runtime/core/paths.h"
#include "runtime/text/culture.h"
#include "runtime/ui/button.h"
#include "runtime/ui/text.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/image.h"
#include "support/log_capture.h"

namespace {

using Combyx::PlayerManager;
using Kestu::IAPManager;
using Kestu::Table::Reward;
using Kestu::Table::RewardType;
using Kestu::UI::ProductInfo;
using Kestu::UI::UIManager;
using Kestu::UI::UIRewardMessage;

// The game up to its main scene with the desktop services answering by script, the record of a
// new player loaded.
struct ShopScreens : flow_testing::GameFixture {
    std::filesystem::path dir, previous;
    ShopScreens() {
        // mkdtemp replaces the XXXXXX in the string's own buffer, so afterwards pattern holds the
        // name of the folder it created. The check is an EXPECT because gtest's ASSERT macros
        // cannot be used in a constructor.
        std::string pattern = (std::filesystem::temp_directory_path() / "shop-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The old folder is read before it is replaced, and the replacement comes before the game
        // starts, so the run does not use the previous data folder.
        previous = rt::Paths::PersistentDataFolder();
        rt::Paths::SetPersistentDataFolder(dir);
        Kestu::Sys::ServiceScript script;
        script.storeSeconds = 0.05f;
        script.prices = {{"product_hints_small", "$0.99"}};
        // Installed before the run to the main scene, so the managers find these services when the
        // game starts them.
        Kestu::Sys::InstallDesktopServices(h.Engine(), script);
        EXPECT_TRUE(RunToMainScene());
        // The expected texts below, such as "$0.99" and "x 1,500", depend on the culture, so it is
        // fixed here and not left to the machine.
        rt::Culture::SetCurrent("en-US");
        Seconds(0.5f);
        PlayerManager::Load();
    }
    // Undoes the global changes even when a test stops at a failed ASSERT. The clock is reset here
    // although only the daily claims test sets it. The folder is deleted last, once the data path
    // points elsewhere.
    ~ShopScreens() override {
        Kestu::Sys::UninstallDesktopServices();
        rt::Culture::SetCurrent("");
        rt::Clock::SetOverride(std::nullopt);
        rt::Paths::SetPersistentDataFolder(previous);
        std::filesystem::remove_all(dir);
    }
    static UIManager* UI() { return UIManager::Instance(); }
    Combyx::UIShopWrapper* OpenShop() {
        auto* shop = UI()->Open<Combyx::UIShopWrapper>("Shop");
        Seconds(1);
        return shop;
    }
    ProductInfo* Tile(Combyx::UIShopWrapper* shop, const char* id) {
        // Tiles without a product are passed over. The answer is null when no tile sells `id`, so
        // a caller that has not checked for it would dereference null.
        for (ProductInfo* tile : shop->gameObject().GetComponentsInChildren<ProductInfo>())
            if (tile->Product && tile->Product->m_id == id) return tile;
        return nullptr;
    }
    // Confirms reward displays until none is open; answers how many rewards were shown.
    int ConfirmAll() {
        int shown = 0;
        // The limit of 20 rounds ends the loop if a display refuses to close; the count returned
        // then makes the test fail instead of hanging.
        for (int guard = 0; guard < 20; ++guard) {
            auto* display = UI()->Find<UIRewardMessage>("RewardMessage");
            if (!display) break;
            // OnConfirm is ignored while a reward is still appearing, so the wait comes first. The
            // later wait lets the display close, or the next reward or display come up, before the
            // loop looks again.
            Seconds(1.3f);
            if (display->CurrentReward()) ++shown;
            display->OnConfirm();
            Seconds(0.6f);
        }
        return shown;
    }
};

// Follows the direct path: the tile's button starts the purchase, and the open shop grants it
// without queueing. The new player's 10 hints become 15 with the small pack.
TEST_F(ShopScreens, TilesShowTheStorePricesAndBuyingGrantsOnceWithTheRewardDisplay) {
    ASSERT_TRUE(IAPManager::Instance()->IsInitialized());
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Kestu::UI::UIShop::IsOpen());
    ProductInfo* small = Tile(shop, "product_hints_small");
    ASSERT_NE(small, nullptr);
    // This is the scripted store price, not one worked out from the product table.
    EXPECT_EQ(small->m_priceText.Get()->GetText(), "$0.99");
    EXPECT_FALSE(small->m_bonusGroup.Get()->ActiveSelf()) << "no bonus, no tag";
    ProductInfo* medium = Tile(shop, "product_hints_medium");
    EXPECT_TRUE(medium->m_bonusGroup.Get()->ActiveSelf());
    EXPECT_EQ(medium->m_bonusText.Get()->GetText(), "+20%");
    EXPECT_EQ(Tile(shop, "product_no_ads")->m_bonusText.Get()->GetText(), "Forever");
    EXPECT_EQ(shop->m_gamePointsText.Get()->GetText(), "10");

    small->m_purchaseButton.Get()->Press();
    Seconds(0.2f);
    EXPECT_EQ(PlayerManager::HintPoints(), 15);
    EXPECT_EQ(shop->m_gamePointsText.Get()->GetText(), "15");
    // An empty queue shows that the grant is finished; an entry left here would be granted a
    // second time when the shop next opens.
    EXPECT_TRUE(IAPManager::Instance()->DelayedProcessed().empty());
    EXPECT_EQ(ConfirmAll(), 1);

    Tile(shop, "product_no_ads")->m_purchaseButton.Get()->Press();
    Seconds(0.2f);
    // The ad-free product can be bought once: its price gives way to a label and its button stops
    // answering.
    EXPECT_EQ(Tile(shop, "product_no_ads")->m_priceText.Get()->GetText(), "Purchased");
    EXPECT_FALSE(Tile(shop, "product_no_ads")->m_purchaseButton.Get()->Interactable());
}

// With no shop open, both purchases finish but stay queued and the points remain at 10. Opening
// the shop grants the first, 10 + 5 = 15, and closing its reward display grants the second, 15 +
// 40 = 55.
TEST_F(ShopScreens, PurchasesMadeWhileTheShopIsClosedAreGrantedOneProductPerClosedDisplay) {
    IAPManager* iap = IAPManager::Instance();
    auto* table = Kestu::Table::ProductTable::Instance();
    ASSERT_TRUE(iap->DoPurchase(table->Find<Kestu::Table::ProductDefine>("product_hints_small"), nullptr));
    // The first purchase has to finish before the next begins, since a purchase is refused while
    // another one runs.
    Seconds(0.2f);
    ASSERT_TRUE(iap->DoPurchase(table->Find<Kestu::Table::ProductDefine>("product_hints_large"), nullptr));
    Seconds(0.2f);
    ASSERT_EQ(iap->DelayedProcessed().size(), 2u);
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
    OpenShop();
    EXPECT_EQ(PlayerManager::HintPoints(), 15) << "the first product only";
    EXPECT_EQ(iap->DelayedProcessed().size(), 1u);
    // One call covers both displays: closing the first opens the second, which the loop finds on
    // its next round.
    EXPECT_EQ(ConfirmAll(), 2) << "the second is granted when the first display closes";
    EXPECT_EQ(PlayerManager::HintPoints(), 55);
    EXPECT_TRUE(iap->DelayedProcessed().empty());
}

TEST_F(ShopScreens, RewardsComeInTurnThroughTheSlotsAndConfirmWaitsForEach) {
    auto* display = UI()->Open<UIRewardMessage>(
        "RewardMessage", {Kestu::Argument::Record(Reward(RewardType::GamePoint, "", 1500)),
                          Kestu::Argument::Record(Reward(RewardType::GamePoint, "", 2)),
                          Kestu::Argument::Record(Reward(RewardType::GamePoint, "", 3))});
    ASSERT_NE(display, nullptr);
    Seconds(0.3f);
    ASSERT_TRUE(display->CurrentReward());
    EXPECT_EQ(display->CurrentReward()->m_count, 1500);
    // The first reward sits in slot 0 while the index is already 1, so SlotIndex names the slot
    // after the one in use. With the second reward shown it is back at 0.
    EXPECT_EQ(display->SlotIndex(), 1);
    auto* slot0 = display->m_rewardInfos[0].Get();
    EXPECT_EQ(slot0->m_countText.Get()->GetText(), "x 1,500");
    EXPECT_EQ(slot0->m_nameText.Get()->GetText(), "Hints");
    // At 0.3 seconds the reward is still appearing, so this confirm must do nothing: two rewards
    // remain, as before.
    display->OnConfirm();  // still appearing
    EXPECT_EQ(display->Remaining(), 2u);
    Seconds(1.1f);
    display->OnConfirm();
    Seconds(1.1f);
    EXPECT_EQ(display->CurrentReward()->m_count, 2);
    EXPECT_EQ(display->SlotIndex(), 0) << "slots cycle";
    display->OnConfirm();
    Seconds(1.1f);
    EXPECT_EQ(display->CurrentReward()->m_count, 3);
    display->OnConfirm();
    Seconds(1);
    EXPECT_FALSE(UI()->IsOpen("RewardMessage"));
}

// Eight claims on eight days in a row, so the last one shows the wrap: claim 7 gives 7 % 7 = 0,
// the first slot again with no slot marked as claimed.
TEST_F(ShopScreens, SevenDailyClaimsCycleWithTheNextDayHighlighted) {
    const auto* daily = Kestu::Table::DailyRewardTable::Instance();
    ASSERT_NE(daily, nullptr);
    int expected = PlayerManager::HintPoints();
    for (int claim = 0; claim < 8; ++claim) {
        SCOPED_TRACE(claim);
        // The day moves on by one for each claim, which makes a new claim possible. The hour stays
        // at 23:00, so the countdown after collecting reads exactly one hour.
        rt::Clock::SetOverride(rt::DateTime(2026, 3, 1 + claim, 23, 0, 0));
        auto* screen = UI()->Open<Combyx::UIDailyReward>("DailyReward");
        ASSERT_NE(screen, nullptr);
        Seconds(1);
        ASSERT_EQ(screen->Slots().size(), 7u);
        ASSERT_NE(screen->Slots()[0].Get()->DailyReward, nullptr);
        ASSERT_NE(screen->Slots()[0].Get()->m_focused.Get(), nullptr);
        EXPECT_FALSE(screen->IsChecked());
        // Day claim+1 (cyclic) is the one to claim next: highlighted, none after it claimed.
        for (int d = 0; d < 7; ++d) {
            // For claim 2, slots 0 and 1 are checked, slot 2 is focused and slots 3 to 6 are
            // neither.
            EXPECT_EQ(screen->Slots()[d].Get()->IsFocused(), d == claim % 7) << d;
            EXPECT_EQ(screen->Slots()[d].Get()->IsChecked(), d < claim % 7) << d;
        }
        screen->OnCollect();
        // The expected total is summed from the table's own counts, so changed reward amounts do
        // not break the test.
        expected += daily->IndexOf<Kestu::Table::DailyReward>(claim % 7)->Reward.m_count;
        EXPECT_EQ(PlayerManager::HintPoints(), expected);
        EXPECT_TRUE(screen->IsChecked());
        EXPECT_EQ(screen->m_claimText.Get()->GetText(), "01:00:00");
        // A second collect on the same day must leave the points as they are.
        screen->OnCollect();
        EXPECT_EQ(PlayerManager::HintPoints(), expected) << "once a day";
        ConfirmAll();
        screen->Close();
        Seconds(1);
    }
}

// The bonus follows the culture in full, with a no-break space before the percent sign in German
// and French. The reference price keeps the dollar sign in front and takes only the decimal mark
// from the culture; a whole amount drops its decimals, so 5 gives "$5".
TEST(ShopFormats, BonusAndReferencePricesInThreeCultures) {
    struct Case {
        const char* culture;
        const char* bonus;
        const char* price;
        const char* whole;
    };
    for (const Case c : {Case{"en-US", "+20%", "$4.99", "$5"}, Case{"de-DE", "+20\u00A0%", "$4,99", "$5"},
                         Case{"fr-FR", "+20\u00A0%", "$4,99", "$5"}}) {
        SCOPED_TRACE(c.culture);
        ASSERT_TRUE(rt::Culture::SetCurrent(c.culture));
        EXPECT_EQ(ProductInfo::BonusText(0.2f), c.bonus);
        EXPECT_EQ(ProductInfo::ReferencePrice(4.99), c.price);
        EXPECT_EQ(ProductInfo::ReferencePrice(5), c.whole);
    }
    // This test has no fixture to restore the culture, so it does so itself.
    rt::Culture::SetCurrent("");
}

// The countdown is the time left to the next midnight: 24:00:00 less 12:34:56 is 11:25:04.
// Midnight itself reads 00:00:00, not 24 hours.
TEST(DailyCountdown, CountsToLocalMidnight) {
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 23, 0, 0)), "01:00:00");
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 0, 0, 0)), "00:00:00");
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 12, 34, 56)), "11:25:04");
}

}  // namespace

namespace {

// The desktop's sheets in a window: the player's buttons give the services' answers.
struct StandInSheets : ShopScreens {
    // The base constructor has already started the game on scripted answers. Those services are
    // replaced by interactive ones, and both managers are initialized again so that they work with
    // the new set.
    StandInSheets() {
        Kestu::Sys::UninstallDesktopServices();
        Kestu::Sys::ServiceScript script;
        script.interactive = true;
        script.storeSeconds = 0.05f;
        Kestu::Sys::InstallDesktopServices(h.Engine(), script);
        Kestu::UI::UIServiceSheet::InstallDesktopSheets();
        Kestu::ADManager::Instance()->Initialize(false, nullptr);
        IAPManager::Instance()->Initialize(nullptr);
        Seconds(0.2f);
    }
    // Runs before the base destructor, so the sheet hooks are gone before the services are
    // uninstalled.
    ~StandInSheets() override { Kestu::Sys::DesktopSheets::Current() = {}; }
    Kestu::UI::UIServiceSheet* Sheet() { return UI()->Find<Kestu::UI::UIServiceSheet>("ServiceSheet"); }
};

// The callback's answers are collected in order. Closing with time left reports false; closing
// after the countdown has reached zero reports true.
TEST_F(StandInSheets, TheRewardedSheetCountsDownAndClosingEarlyEarnsNothing) {
    std::vector<bool> heard;
    Kestu::ADManager::Instance()->ShowRewardAds([&](bool earned) { heard.push_back(earned); });
    Seconds(1);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_GT(Sheet()->Remaining(), 3.5f);
    Sheet()->OnCancel();
    Seconds(1);
    EXPECT_EQ(heard, std::vector<bool>{false});

    Kestu::ADManager::Instance()->ShowRewardAds([&](bool earned) { heard.push_back(earned); });
    Seconds(5.5f);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->Remaining(), 0.0f);
    // Reaching zero does not report the reward by itself: the ad still counts as showing, and the
    // callback waits for the close.
    EXPECT_EQ(Kestu::ADManager::Instance()->IsAdvertising(), true) << "silent until the sheet closes";
    Sheet()->OnCancel();
    Seconds(1);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// Cancelling the sheet leaves the 10 hints and opens a message; confirming a second attempt brings
// them to 15.
TEST_F(StandInSheets, TheStoreSheetBuysOnlyOnBuy) {
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ProductInfo* small = Tile(shop, "product_hints_small");
    small->m_purchaseButton.Get()->Press();
    Seconds(1);
    ASSERT_NE(Sheet(), nullptr);
    Sheet()->OnCancel();
    Seconds(1);
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
    ASSERT_TRUE(UI()->IsOpen("Message")) << "cancelled: iap_error_usercancelled";
    UI()->Find("Message")->Close();
    Seconds(1);
    small->m_purchaseButton.Get()->Press();
    Seconds(1);
    ASSERT_NE(Sheet(), nullptr);
    Sheet()->OnConfirm();
    Seconds(1);
    EXPECT_EQ(PlayerManager::HintPoints(), 15);
}

}  // namespace


namespace {

TEST_F(ShopScreens, ShortTablesAndSlotlessDisplaysAreLoggedNotFatal) {
    // A daily table cut to three rows: the screen shows what there is and claims nothing.
    auto* daily = Kestu::Table::DailyRewardTable::Instance();
    ASSERT_NE(daily, nullptr);
    daily->m_tables.resize(3);
    // The capture starts before the screen opens, so warnings logged on opening are caught as
    // well.
    testing_support::LogCapture cap;
    auto* screen = UI()->Open<Combyx::UIDailyReward>("DailyReward");
    ASSERT_NE(screen, nullptr);
    Seconds(1);
    const int before = PlayerManager::HintPoints();
    screen->OnCollect();
    EXPECT_EQ(PlayerManager::HintPoints(), before);
    // A refused claim must leave the day open, or the player would lose that day's reward.
    EXPECT_TRUE(PlayerManager::IsNewDailyCheck()) << "the day is not used up";
    EXPECT_TRUE(cap.Contains("the daily reward table needs 7 rows"));
    screen->Close();
    Seconds(1);

    // A reward display without slots closes instead of dividing by zero.
    auto* display = UI()->Open<UIRewardMessage>("RewardMessage", {Kestu::Argument::Record(Reward(RewardType::GamePoint, "", 4))});
    ASSERT_NE(display, nullptr);
    // The slots are emptied after the display has opened, so it meets the empty list while it is
    // running.
    display->m_rewardInfos.clear();
    Seconds(1.5f);
    EXPECT_TRUE(cap.Contains("RewardMessage has no reward slots"));
    EXPECT_FALSE(UI()->IsOpen("RewardMessage"));
}

TEST_F(ShopScreens, TheAdFreePurchaseRefusedAnswersFalse) {
    auto* main = Combyx::MainScene::Instance();
    ASSERT_NE(main, nullptr);
    auto* table = Kestu::Table::ProductTable::Instance();
    ASSERT_TRUE(IAPManager::Instance()->DoPurchase(table->Find<Kestu::Table::ProductDefine>("product_hints_small"), nullptr));
    // No time has passed since DoPurchase, so the first purchase is still under way and this one
    // is refused at once. After 0.3 seconds the same call is accepted.
    EXPECT_FALSE(main->PurchaseNoAds(nullptr)) << "another purchase runs";
    Seconds(0.3f);
    EXPECT_TRUE(main->PurchaseNoAds(nullptr));
    Seconds(0.3f);
    EXPECT_TRUE(PlayerManager::IsNoAds());
    EXPECT_TRUE(Kestu::ADManager::Instance()->IsNoAds());
    // The ad-free purchase was settled without the shop, so it adds nothing to the queue.
    EXPECT_EQ(IAPManager::Instance()->DelayedProcessed().size(), 1u) << "only the hints wait for the shop";
}

}  // namespace

namespace {

// The share button's path: capture, then share what was written, the progress indicator only
// after the picture is taken.
TEST_F(ShopScreens, SharingWritesThePictureFirstAndSharesItWithTheText) {
    h.EnableUi();
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    auto* rect = static_cast<rt::RectTransform*>(shop->m_contentTransform);
    ASSERT_NE(rect, nullptr);
    // Empty until the capture callback runs. The later comparison with false therefore also fails
    // if the callback was not called.
    std::optional<bool> indicatorAtCapture;
    bool shared = false;
    UI()->TakeScreenShot("share.jpg", rect, [&](bool ok) {
        // A failed ASSERT here leaves only the lambda; the test goes on and then fails because
        // `shared` is still false.
        ASSERT_TRUE(ok);
        indicatorAtCapture = UI()->m_systemProgressBar && UI()->m_systemProgressBar->ActiveSelf();
        Combyx::MainScene::Instance()->ShareApps("share.jpg", [&] { shared = true; });
    });
    Seconds(1.5f);
    EXPECT_EQ(indicatorAtCapture, false);
    EXPECT_TRUE(shared);
    const auto picture = rt::ImageCodec::Load(dir / "share.jpg");
    ASSERT_TRUE(picture);
    // The picture covers just the content rectangle, with one pixel for each canvas unit and
    // fractions cut off.
    EXPECT_EQ(picture->Width(), static_cast<int>(rect->Size().x));
    EXPECT_EQ(picture->Height(), static_cast<int>(rect->Size().y));
    const auto& share = static_cast<Kestu::Sys::DesktopShare&>(Kestu::Sys::ShareService::Current());
    ASSERT_TRUE(share.Last());
    EXPECT_EQ(share.Last()->imagePath, dir / "share.jpg");
    EXPECT_EQ(share.Last()->title, "Combyx");
    EXPECT_EQ(share.Last()->subject, "Combyx");
    // The shared text opens with a quoted part, and its closing quote ends a line.
    EXPECT_EQ(share.Last()->text.front(), '"');
    EXPECT_NE(share.Last()->text.find("\"\n"), std::string::npos);
}

}  // namespace

namespace {

// The store never came up: reference prices in dollars, and buying says there is no connection.
struct ShopWithoutStore : ShopScreens {
    ShopWithoutStore() {
        Kestu::Sys::UninstallDesktopServices();
        Kestu::Sys::ServiceScript script;
        script.storeStart = "PurchasingUnavailable";
        script.storeSeconds = 0.05f;
        Kestu::Sys::InstallDesktopServices(h.Engine(), script);
        // The base constructor's run left the manager initialized; the flag is cleared so that the
        // new start, which the script makes fail, decides the state.
        IAPManager::Instance()->SetIsInitialized(false);
        IAPManager::Instance()->Initialize(nullptr);
        Seconds(0.2f);
    }
};

TEST_F(ShopWithoutStore, TilesShowReferencePricesAndBuyingTellsThePlayer) {
    ASSERT_FALSE(IAPManager::Instance()->IsInitialized());
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // With no store price to show, the tiles fall back to the reference price: 4.99 keeps its
    // decimals and 5 drops them.
    EXPECT_EQ(Tile(shop, "product_hints_large")->m_priceText.Get()->GetText(), "$4.99");
    EXPECT_EQ(Tile(shop, "product_starter_pack")->m_priceText.Get()->GetText(), "$5");
    ProductInfo* small = Tile(shop, "product_hints_small");
    EXPECT_FALSE(small->m_plusIndicators[0].Get()->ActiveSelf()) << "one reward, no plus sign";
    EXPECT_TRUE(small->m_elements[0].Get()->gameObject().ActiveSelf());
    EXPECT_FALSE(small->m_elements[1].Get()->gameObject().ActiveSelf());
    // The button still answers without a store; it opens a message and the points stay at 10.
    small->m_purchaseButton.Get()->Press();
    Seconds(1);
    EXPECT_TRUE(UI()->IsOpen("Message"));
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
}

}  // namespace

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
        std::string pattern = (std::filesystem::temp_directory_path() / "shop-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        previous = rt::Paths::PersistentDataFolder();
        rt::Paths::SetPersistentDataFolder(dir);
        Kestu::Sys::ServiceScript script;
        script.storeSeconds = 0.05f;
        script.prices = {{"product_hints_small", "$0.99"}};
        Kestu::Sys::InstallDesktopServices(h.Engine(), script);
        EXPECT_TRUE(RunToMainScene());
        rt::Culture::SetCurrent("en-US");
        Seconds(0.5f);
        PlayerManager::Load();
    }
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
        for (ProductInfo* tile : shop->gameObject().GetComponentsInChildren<ProductInfo>())
            if (tile->Product && tile->Product->m_id == id) return tile;
        return nullptr;
    }
    // Confirms reward displays until none is open; answers how many rewards were shown.
    int ConfirmAll() {
        int shown = 0;
        for (int guard = 0; guard < 20; ++guard) {
            auto* display = UI()->Find<UIRewardMessage>("RewardMessage");
            if (!display) break;
            Seconds(1.3f);
            if (display->CurrentReward()) ++shown;
            display->OnConfirm();
            Seconds(0.6f);
        }
        return shown;
    }
};

TEST_F(ShopScreens, TilesShowTheStorePricesAndBuyingGrantsOnceWithTheRewardDisplay) {
    ASSERT_TRUE(IAPManager::Instance()->IsInitialized());
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Kestu::UI::UIShop::IsOpen());
    ProductInfo* small = Tile(shop, "product_hints_small");
    ASSERT_NE(small, nullptr);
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
    EXPECT_TRUE(IAPManager::Instance()->DelayedProcessed().empty());
    EXPECT_EQ(ConfirmAll(), 1);

    Tile(shop, "product_no_ads")->m_purchaseButton.Get()->Press();
    Seconds(0.2f);
    EXPECT_EQ(Tile(shop, "product_no_ads")->m_priceText.Get()->GetText(), "Purchased");
    EXPECT_FALSE(Tile(shop, "product_no_ads")->m_purchaseButton.Get()->Interactable());
}

TEST_F(ShopScreens, PurchasesMadeWhileTheShopIsClosedAreGrantedOneProductPerClosedDisplay) {
    IAPManager* iap = IAPManager::Instance();
    auto* table = Kestu::Table::ProductTable::Instance();
    ASSERT_TRUE(iap->DoPurchase(table->Find<Kestu::Table::ProductDefine>("product_hints_small"), nullptr));
    Seconds(0.2f);
    ASSERT_TRUE(iap->DoPurchase(table->Find<Kestu::Table::ProductDefine>("product_hints_large"), nullptr));
    Seconds(0.2f);
    ASSERT_EQ(iap->DelayedProcessed().size(), 2u);
    EXPECT_EQ(PlayerManager::HintPoints(), 10);
    OpenShop();
    EXPECT_EQ(PlayerManager::HintPoints(), 15) << "the first product only";
    EXPECT_EQ(iap->DelayedProcessed().size(), 1u);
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
    EXPECT_EQ(display->SlotIndex(), 1);
    auto* slot0 = display->m_rewardInfos[0].Get();
    EXPECT_EQ(slot0->m_countText.Get()->GetText(), "x 1,500");
    EXPECT_EQ(slot0->m_nameText.Get()->GetText(), "Hints");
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

TEST_F(ShopScreens, SevenDailyClaimsCycleWithTheNextDayHighlighted) {
    const auto* daily = Kestu::Table::DailyRewardTable::Instance();
    ASSERT_NE(daily, nullptr);
    int expected = PlayerManager::HintPoints();
    for (int claim = 0; claim < 8; ++claim) {
        SCOPED_TRACE(claim);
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
            EXPECT_EQ(screen->Slots()[d].Get()->IsFocused(), d == claim % 7) << d;
            EXPECT_EQ(screen->Slots()[d].Get()->IsChecked(), d < claim % 7) << d;
        }
        screen->OnCollect();
        expected += daily->IndexOf<Kestu::Table::DailyReward>(claim % 7)->Reward.m_count;
        EXPECT_EQ(PlayerManager::HintPoints(), expected);
        EXPECT_TRUE(screen->IsChecked());
        EXPECT_EQ(screen->m_claimText.Get()->GetText(), "01:00:00");
        screen->OnCollect();
        EXPECT_EQ(PlayerManager::HintPoints(), expected) << "once a day";
        ConfirmAll();
        screen->Close();
        Seconds(1);
    }
}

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
    rt::Culture::SetCurrent("");
}

TEST(DailyCountdown, CountsToLocalMidnight) {
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 23, 0, 0)), "01:00:00");
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 0, 0, 0)), "00:00:00");
    EXPECT_EQ(Combyx::UIDailyReward::Countdown(rt::DateTime(2026, 3, 1, 12, 34, 56)), "11:25:04");
}

}  // namespace

namespace {

// The desktop's sheets in a window: the player's buttons give the services' answers.
struct StandInSheets : ShopScreens {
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
    ~StandInSheets() override { Kestu::Sys::DesktopSheets::Current() = {}; }
    Kestu::UI::UIServiceSheet* Sheet() { return UI()->Find<Kestu::UI::UIServiceSheet>("ServiceSheet"); }
};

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
    EXPECT_EQ(Kestu::ADManager::Instance()->IsAdvertising(), true) << "silent until the sheet closes";
    Sheet()->OnCancel();
    Seconds(1);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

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


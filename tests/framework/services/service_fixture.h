#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/platform/desktop_services.h"
#include "framework/tables/product_table.h"
#include "runtime/core/paths.h"
#include "runtime/storage/settings_store.h"
#include "support/harness.h"

namespace services_test {

// Products as the shop authors them, with the awkward rows of the store rules.
inline constexpr const char* PRODUCTS = R"({"table": "ProductTable", "rows": [
  {"id": "product_hints_large", "category": "GamePoint", "order": 3, "paymentType": "IAP", "paymentValue": 4.99,
   "iapType": "Consumable", "googleCode": "g.large", "iosCode": "i.large", "product1Type": "GamePoint", "product1Count": 50},
  {"id": "product_hints_small", "category": "GamePoint", "order": 1, "paymentType": "IAP", "paymentValue": 0.99,
   "iapType": "consumable", "googleCode": "g.small", "iosCode": "i.small", "product1Type": "GamePoint", "product1Count": 5},
  {"id": "product_no_ads", "category": "Package", "order": 2, "paymentType": "IAP", "iapType": "NonConsumable",
   "googleCode": "g.noads", "iosCode": "i.noads"},
  {"id": "product_vip", "category": "Package", "order": 4, "paymentType": "IAP", "iapType": "Subscription"},
  {"id": "product_points", "category": "Booster", "order": 5, "paymentType": "GamePoint", "paymentValue": 10}
]})";

// A temporary persistent-data folder with a settings store on disk in it, the stand-in services
// installed on a headless engine, and the product table prepared.
struct ServiceFixture : ::testing::Test {
    std::filesystem::path dir, previous;
    std::unique_ptr<testing_support::Harness> h;
    std::unique_ptr<Kestu::Table::ProductTable> products;

    ServiceFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "services-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        previous = rt::Paths::PersistentDataFolder();
        rt::Paths::SetPersistentDataFolder(dir);
        // The harness starts every test on a fresh store in memory; this one is on disk after it.
        h = std::make_unique<testing_support::Harness>();
        rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(dir / "settings.db"));
    }
    ~ServiceFixture() override {
        Kestu::Sys::UninstallDesktopServices();
        products.reset();
        rt::SettingsStore::SetCurrent(nullptr);
        h.reset();
        rt::Paths::SetPersistentDataFolder(previous);
        std::filesystem::remove_all(dir);
    }
    void Install(Kestu::Sys::ServiceScript script = {}) { Kestu::Sys::InstallDesktopServices(h->Engine(), std::move(script)); }
    Kestu::Table::ProductTable& Products() {
        products = std::make_unique<Kestu::Table::ProductTable>();
        EXPECT_TRUE(products->LoadJson(PRODUCTS, "test"));
        products->Initialize();
        return *products;
    }
    // A fresh process: engine, stand-ins and settings store made again from the files.
    void Restart(Kestu::Sys::ServiceScript script = {}) {
        Kestu::Sys::UninstallDesktopServices();
        rt::SettingsStore::SetCurrent(nullptr);
        h.reset();
        h = std::make_unique<testing_support::Harness>();
        rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(dir / "settings.db"));
        Install(std::move(script));
    }
};

}  // namespace services_test

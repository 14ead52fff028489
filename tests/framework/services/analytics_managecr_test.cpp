/*
 * Checks what level and hint events leave in the analytics file. AnalyticsManagecr sends nothing
 * until SystemConfigure says analytics is ready, and each event then becomes one JSON object on
 * its own line of analytics.jsonl. The fixture moves the persistent data folder to a temporary
 * directory, and the tests call the manager and read the file back.
 */
#include "framework/services/analytics_managecr.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/core/system_configure.h"
#include "framework/platform/analytics_service.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using Kestu::AnalyticsManagecr;
using Kestu::Sys::AnalyticsService;
using Kestu::Sys::SystemConfigure;

namespace {

struct AnalyticsTest : ::testing::Test {
    testing_support::Harness h;
    fs::path dir, previous;
    SystemConfigure* config = nullptr;
    AnalyticsManagecr* analytics = nullptr;
    AnalyticsTest() {
        std::string pattern = (fs::temp_directory_path() / "analytics-XXXXXX").string();
        // An ASSERT here would not compile, because it returns a value expression and a
        // constructor cannot.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Kept so that the destructor can put the folder back for later tests.
        previous = rt::Paths::PersistentDataFolder();
        rt::Paths::SetPersistentDataFolder(dir);
        // The primary service is shared by the whole process, so collection is switched on here
        // and the service is reset in the destructor.
        AnalyticsService::Primary().SetCollectionEnabled(true);
        config = rt::GameObject::Create("SystemConfigure")->AddComponent<SystemConfigure>();
        analytics = rt::GameObject::Create("Analytics")->AddComponent<AnalyticsManagecr>();
    }
    ~AnalyticsTest() override {
        rt::Object::DestroyImmediate(&analytics->gameObject());
        rt::Object::DestroyImmediate(&config->gameObject());
        AnalyticsService::Primary().Reset();
        rt::Paths::SetPersistentDataFolder(previous);
        fs::remove_all(dir);
    }
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        // If nothing was sent there may be no file. The stream then fails to open, the loop does
        // not run and the result is empty.
        std::ifstream in(dir / "analytics.jsonl");
        // A malformed line makes parse throw, which fails the test.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, NothingIsSentBeforeTheServiceIsReady) {
    analytics->StartLevel(3);
    analytics->ClearLevel(3);
    analytics->UseHint(3);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(AnalyticsTest, EventsCarryTypedParameters) {
    config->SetIsAnalyticsReady(true);
    analytics->StartLevel(7);
    analytics->ClearLevel(7);
    analytics->UseHint(7);
    // Item names are padded to four digits: 7 becomes "0007", while 12345 is already longer and is
    // kept whole.
    analytics->UseHint(12345);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"]["level_name"], 7) << "an integer, not a text";
    EXPECT_EQ(lines[1]["event"], "level_end");
    EXPECT_EQ(lines[1]["params"]["success"], "clear");
    EXPECT_EQ(lines[2]["event"], "spend_virtual_currency");
    EXPECT_EQ(lines[2]["params"]["item_name"], "0007");
    EXPECT_EQ(lines[2]["params"]["virtual_currency_name"], "Hint");
    EXPECT_EQ(lines[2]["params"]["value"], 1);
    EXPECT_EQ(lines[3]["params"]["item_name"], "12345");
}

}  // namespace

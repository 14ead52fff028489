/*
 * Covers the version comparison on its own and then the check that offers an update. That check
 * needs a network and a ready analytics service, logs the installed version, and compares it with
 * the value remote config has active at that moment. A newly published version is therefore
 * offered on the call after the one that fetched it. The fixture stands in for the remote side
 * with a JSON file in a temporary folder and keeps both conditions fulfilled until a test turns
 * one off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "framework/core/log.h"
#include "framework/core/system_configure.h"
#include "framework/platform/device.h"
#include "framework/platform/remote_config.h"
#include "game/screens/version_check.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "support/harness.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using Combyx::VersionCheck;
using Kestu::Sys::Device;
using Kestu::Sys::RemoteConfig;

TEST(VersionCompare, DotSeparatedNumbers) {
    struct Case {
        const char* installed;
        const char* remote;
        bool newer;
    };
    // Parts are compared as numbers, so 1.10.0 is newer than 1.9.0 although it sorts lower as
    // text. Missing parts count as zero and surrounding spaces are ignored. Text that does not
    // parse, on either side, is never newer: letters, signs, empty parts, or a number such as
    // 99999999999, which exceeds 32 bits.
    const Case cases[] = {
        {"1.2.0", "1.3.0", true},   {"1.9.0", "1.10.0", true},  {"1.10.0", "1.9.0", false}, {"1.2.0", "1.2.0", false},
        {"1.2", "1.2.0", false},    {"1.2", "1.2.1", true},     {"2.0.0", "10.0.0", true},  {"1.0.0", " 1.0.1 ", true},
        {"1.0.0", "", false},       {"1.0.0", "1.x.0", false},  {"1.0.0", "1..2", false},   {"1.0.0", "2.0.0-beta", false},
        {"1.0.0", "-2.0.0", false}, {"1.0.0", ".1", false},     {"1.0.0", "1.", false},     {"abc", "2.0.0", false},
        {"1.0.0", "99999999999.0", false},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionCheck::IsNewer(c.installed, c.remote), c.newer) << c.installed << " vs " << c.remote;
    EXPECT_EQ(VersionCheck::Compare("1.10.0", "1.9.0"), std::optional<int>(1));
    EXPECT_EQ(VersionCheck::Compare("1.2", "1.2.0.0"), std::optional<int>(0));
    // An empty result means not comparable, which differs from 0 for equal. IsNewer turns both
    // into false.
    EXPECT_EQ(VersionCheck::Compare("1.2", "x"), std::nullopt);
}

class VersionVerifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "version-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so the path is taken
        // from pattern only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        rt::Paths::SetPersistentDataFolder(m_dir);
        Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
        // The defaults equal the installed version, so they cannot cause an offer by themselves.
        RemoteConfig::SetDefaults({{"version_ios", "1.0.0"}, {"version_android", "1.0.0"}});
        auto* go = rt::GameObject::Create("SystemConfigure", nullptr, false);
        m_config = go->AddComponent<Kestu::Sys::SystemConfigure>();
        go->SetActive(true);
        // This and the next line meet both conditions of the check; a test then withdraws one at a
        // time.
        m_config->SetIsAnalyticsReady(true);
        Device::SetReachableOverride(true);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void Publish(const std::string& android, const std::string& ios) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a fetch reads it. The versions go into the JSON unescaped and must not contain quotes or
        // backslashes.
        std::ofstream(m_dir / "remote_config.json") << R"({"version_android": ")" + android + R"(", "version_ios": ")" + ios + R"("})";
    }
    // The offers one Verify made.
    std::vector<std::string> Verify() {
        std::vector<std::string> offers;
        // The callback fills a local by reference, so what is counted are the offers made before
        // this call returns.
        VersionCheck::Verify([&](const std::string& remote) { offers.push_back(remote); });
        return offers;
    }

    testing_support::Harness m_h;
    fs::path m_dir;
    Kestu::Sys::SystemConfigure* m_config = nullptr;
};

// The first opening offers nothing (only defaults are active) and fetches; the next one offers.
TEST_F(VersionVerifyTest, OffersWhatAnEarlierFetchActivated) {
    const std::string installed(Device::Version());
    // The numbers below assume this installed version; if it changes, the test stops here with a
    // clear cause.
    ASSERT_EQ(installed, "1.0.0");
    Publish("1.10.0", "1.0.0");
    testing_support::LogCapture log;
    EXPECT_TRUE(Verify().empty());
    EXPECT_TRUE(log.Contains("Version: 1.0.0"));
    EXPECT_EQ(Verify(), std::vector<std::string>{"1.10.0"});
    EXPECT_TRUE(log.Contains("Update available: 1.10.0"));
    // iOS reads its own key.
    Device::SetPlatform(Kestu::Sys::RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Verify().empty());
}

TEST_F(VersionVerifyTest, NoNetworkOrNoServiceMeansNoOfferAndNoFetch) {
    Publish("2.0.0", "2.0.0");
    RemoteConfig::Fetch();  // already active: only the guards keep the offer away
    testing_support::LogCapture log;
    Device::SetReachableOverride(false);
    EXPECT_TRUE(Verify().empty());
    EXPECT_TRUE(log.Contains("Networkd not reachable."));
    Device::SetReachableOverride(true);
    m_config->SetIsAnalyticsReady(false);
    EXPECT_TRUE(Verify().empty());
    EXPECT_TRUE(log.Contains("AnalyticsManagecr not initialized."));
    // The version line is missing after both refusals, which shows that the conditions are tested
    // before anything is compared.
    EXPECT_FALSE(log.Contains("Version: "));
    m_config->SetIsAnalyticsReady(true);
    // The same published data is offered once both conditions hold, so it was the conditions that
    // held it back.
    EXPECT_EQ(Verify(), std::vector<std::string>{"2.0.0"});
}

TEST_F(VersionVerifyTest, AnUnparsableRemoteOffersNothing) {
    // Read leniently as 2 it would beat 1.0.0, but the leading letter makes it unparsable.
    Publish("v2", "v2");
    RemoteConfig::Fetch();
    EXPECT_TRUE(Verify().empty());
}

}  // namespace

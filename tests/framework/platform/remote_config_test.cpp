/*
 * Checks how remote values travel from a JSON file to what GetString returns. Fetch reads
 * remote_config.json in the persistent data folder, or reuses its last result while that is
 * younger than the given age. Activate then makes the fetched values visible, and the defaults
 * answer until that happens. The tests work in a temporary folder under an overridden clock, so
 * ages are exact and nothing has to wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "framework/platform/remote_config.h"
#include "runtime/core/date_time.h"
#include "runtime/core/paths.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using Kestu::Sys::RemoteConfig;
using namespace std::chrono_literals;

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "remote-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        rt::Paths::SetPersistentDataFolder(m_dir);
        RemoteConfig::SetDefaults({{"version_android", "1.0.0"}});
        rt::Clock::SetOverride(m_now);
    }
    void TearDown() override {
        // The override is static state, so leaving it set would freeze the clock for later tests.
        rt::Clock::SetOverride(std::nullopt);
        fs::remove_all(m_dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // fetch reads it. The version is inserted without escaping and must not contain quotes or
    // backslashes.
    void Publish(const std::string& version) { std::ofstream(m_dir / "remote_config.json") << R"({"version_android": ")" + version + R"("})"; }
    // Fetches with the given cache age; the completion's answer, or nullopt when it never ran.
    std::optional<bool> FetchAt(rt::DateTime when, std::chrono::seconds maxAge) {
        rt::Clock::SetOverride(when);
        std::optional<bool> answer;
        // The completion captures a local by reference, which relies on Fetch finishing inside the
        // call.
        RemoteConfig::Fetch(maxAge, [&](bool ok) { answer = ok; });
        return answer;
    }

    testing_support::Harness m_h;
    fs::path m_dir;
    rt::DateTime m_now{2026, 6, 1, 12, 0};
};

TEST_F(RemoteConfigTest, FetchedValuesWaitForActivation) {
    Publish("1.3.0");
    EXPECT_EQ(FetchAt(m_now, 3h), std::optional<bool>(true));
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.0.0") << "not active before Activate";
    EXPECT_TRUE(RemoteConfig::Activate());
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.3.0");
    EXPECT_FALSE(RemoteConfig::Activate()) << "nothing new to activate";
    EXPECT_EQ(RemoteConfig::GetString("absent"), "");
}

TEST_F(RemoteConfigTest, AFetchWithinTheCacheAgeAnswersTheCachedValues) {
    Publish("1.3.0");
    ASSERT_TRUE(*FetchAt(m_now, 3h));
    RemoteConfig::Activate();
    Publish("1.4.0");
    struct Case {
        double hoursLater;
        const char* expected;
    };
    // Each row fetches again, later; the cache counts from the last fetch that read the file.
    for (const Case c : {Case{1.0, "1.3.0"}, Case{2.99, "1.3.0"}, Case{3.0, "1.4.0"}}) {
        SCOPED_TRACE(c.hoursLater);
        EXPECT_EQ(FetchAt(m_now.AddSeconds(c.hoursLater * 3600), 3h), std::optional<bool>(true));
        // True even when the cache answered: a successful fetch leaves something to activate
        // although the values are the same.
        EXPECT_TRUE(RemoteConfig::Activate());
        EXPECT_EQ(RemoteConfig::GetString("version_android"), c.expected);
    }
    // A zero age always reads.
    Publish("1.5.0");
    // Only one second after the read at 3 h, so nothing but the zero age can explain a new read.
    ASSERT_TRUE(*FetchAt(m_now.AddSeconds(3 * 3600 + 1), 0s));
    RemoteConfig::Activate();
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.5.0");
}

TEST_F(RemoteConfigTest, AFailedFetchReportsFalseAndKeepsTheActiveValues) {
    Publish("1.3.0");
    ASSERT_TRUE(*FetchAt(m_now, 0s));
    RemoteConfig::Activate();
    for (const char* bad : {"", "[1, 2]", "{not json"}) {
        SCOPED_TRACE(bad);
        std::ofstream(m_dir / "remote_config.json") << bad;
        // The zero age forces a read. With a longer one the cache would answer and hide the bad
        // file.
        EXPECT_EQ(FetchAt(m_now.AddSeconds(10), 0s), std::optional<bool>(false));
        EXPECT_FALSE(RemoteConfig::Activate());
        EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.3.0");
    }
    fs::remove(m_dir / "remote_config.json");
    EXPECT_EQ(FetchAt(m_now.AddSeconds(20), 0s), std::optional<bool>(false));
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.3.0");
}

TEST_F(RemoteConfigTest, APlainFetchActivatesAtOnce) {
    Publish("2.0.0");
    // Without arguments, fetching and activating are one call, so the Activate below finds nothing
    // new.
    RemoteConfig::Fetch();
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "2.0.0");
    EXPECT_FALSE(RemoteConfig::Activate());
}

}  // namespace

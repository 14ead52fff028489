/*
 * Drives SystemConfigure from its country rules and log level through to page opening, service
 * start-up and pausing. The fixture sends persistent data to a new temporary folder and swaps the
 * URL opener for one that records addresses, so nothing leaves the test. Make builds the component
 * on an inactive object and wakes it once its fields are set. Country override, platform, log
 * level and the analytics services are reached through static calls, so what one test changes must
 * be put back by the harness, by TearDown or by the test itself.
 */
#include "framework/core/system_configure.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/platform/analytics_service.h"
#include "framework/core/options.h"
#include "framework/platform/remote_config.h"
#include "framework/platform/social_service.h"
#include "runtime/core/haptics.h"
#include "runtime/core/paths.h"
#include "runtime/storage/settings_store.h"
#include "runtime/text/culture.h"
#include "support/harness.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using Kestu::Log;
using Kestu::Sys::AnalyticsService;
using Kestu::Sys::Device;
using Kestu::Sys::HapticTypes;
using Kestu::Sys::RemoteConfig;
using Kestu::Sys::RuntimePlatform;
using Kestu::Sys::SocialService;
using Kestu::Sys::SystemConfigure;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {
class SystemConfigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the six X's in place, so it needs a writable buffer. Afterwards the
        // string holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "sysconf-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Set before any service starts, because the remote defaults are read from this folder and
        // analytics.jsonl is written to it.
        rt::Paths::SetPersistentDataFolder(m_dir);
        // Each address is copied into a string, as the view need not outlive the call. The order
        // of the calls is kept, which lets a test compare the whole sequence.
        Device::SetUrlOpener([this](std::string_view url) { m_opened.emplace_back(url); });
    }
    // The harness puts the rest back.
    void TearDown() override {
        // Both services are shared by the whole process, so session settings made by one test
        // would otherwise still be there in the next.
        AnalyticsService::Primary().Reset();
        AnalyticsService::Stats().Reset();
        fs::remove_all(m_dir);
    }
    // Made the way a scene makes it: fields set while the object is inactive, then woken.
    SystemConfigure* Make(bool debug, Log::Level level = Log::Level::Trace) {
        // The last argument creates the object switched off. The component therefore does not wake
        // in AddComponent, and the fields below are in place when it does.
        auto* go = rt::GameObject::Create("SystemConfigure", nullptr, false);
        auto* c = go->AddComponent<SystemConfigure>();
        c->m_isDebugMode = debug;
        c->m_logLevel = level;
        // Each address differs from the others, so the recorded list shows which field was used.
        // The fan page, YouTube and more-games addresses are left unset, and the page test relies
        // on that.
        c->m_androidMarketUrl = "market://combyx";
        c->m_iosMarketUrl = "itms-apps://combyx";
        c->m_privacyPolocyEnUrl = "https://kestu.example/privacy";
        c->m_privacyPolocyKrUrl = "https://kestu.example/ko/privacy";
        c->m_termsOfServiceEnUrl = "https://kestu.example/terms";
        c->m_termsOfServiceKrUrl = "https://kestu.example/ko/terms";
        c->m_androidStatsKey = "android-key";
        c->m_iosStatsKey = "ios-key";
        // Waking applies the log level before this call returns; the tests read it straight after
        // Make.
        go->SetActive(true);
        return c;
    }

    Harness m_h;
    fs::path m_dir;
    std::vector<std::string> m_opened;
};
}  // namespace

TEST_F(SystemConfigureTest, ConsentRulesByCountry) {
    struct Case {
        std::string country;
        bool eu, kr;
    };
    // Upper, lower and mixed case all match. "gb" counts as EU, while "ch" and "no" do not. "D"
    // and "DEU" show that a code must match whole: neither a prefix nor a longer form of "DE" is
    // accepted.
    const Case cases[] = {
        {"de", true, false}, {"DE", true, false}, {"gb", true, false}, {"Hu", true, false},
        {"ch", false, false}, {"no", false, false}, {"US", false, false}, {"kr", false, true},
        {"KR", false, true}, {"", false, false}, {"D", false, false}, {"DEU", false, false},
    };
    for (const Case& c : cases) {
        Device::SetCountryOverride(c.country);
        EXPECT_EQ(SystemConfigure::IsLocaleInEU(), c.eu) << '"' << c.country << '"';
        EXPECT_EQ(SystemConfigure::IsLocaleInKR(), c.kr) << '"' << c.country << '"';
    }
}

TEST_F(SystemConfigureTest, CountryComesFromTheLocaleWithoutAnOverride) {
    // The country is the part after the last underscore and before the dot, so "zh_Hant_TW.UTF-8"
    // gives TW and not Hant. A locale without such a part gives an empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "DE"}, {"ko_KR", "KR"}, {"en", ""}, {"zh_Hant_TW.UTF-8", "TW"}, {"C", ""}};
    const char* lang = getenv("LANG");
    // The text is copied because a later setenv may invalidate what getenv returned. From here on,
    // lang is only tested for null.
    const std::string savedLang = lang ? lang : "";
    // LC_MESSAGES ranks between LC_ALL and LANG, so a value from the machine running the test
    // could answer in place of LANG.
    unsetenv("LC_MESSAGES");
    // A LANG without a country keeps the "C" case empty, since a C value in LC_ALL falls through
    // to this one.
    setenv("LANG", "C.UTF-8", 1);
    for (auto [locale, country] : cases) {
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(SystemConfigure::UserLocaleCountryCode(), country) << locale;
    }
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "pt_BR.UTF-8", 1);  // a C override falls through to the next variable
    EXPECT_EQ(SystemConfigure::UserLocaleCountryCode(), "BR");
    EXPECT_EQ(Device::Language(), Kestu::Sys::SystemLanguage::Portuguese);
    unsetenv("LC_ALL");
    if (lang) setenv("LANG", savedLang.c_str(), 1);
    else unsetenv("LANG");
}

TEST_F(SystemConfigureTest, DebugModeForcesTraceWhateverTheLevel) {
    Make(false, Log::Level::Warn);
    EXPECT_EQ(Log::GetLevel(), Log::Level::Warn);
    // Instance() still finds the object after it is switched off, which the next line depends on.
    // The first component has to be gone before Make creates another.
    SystemConfigure::Instance()->gameObject().SetActive(false);
    rt::Object::DestroyImmediate(&SystemConfigure::Instance()->gameObject());
    // Error is asked for and Trace results, so the debug flag beats the level in the field.
    auto* debug = Make(true, Log::Level::Error);
    EXPECT_EQ(Log::GetLevel(), Log::Level::Trace);
    EXPECT_TRUE(debug->m_isDebugMode);
}

TEST_F(SystemConfigureTest, CommandLineTurnsDebugOnAndSetsLocale) {
    // Called before any component exists. The debug request is held statically and picked up when
    // Make wakes one below.
    SystemConfigure::ApplyCommandLine(true, "ko", "kr");
    EXPECT_TRUE(SystemConfigure::DebugRequested());
    EXPECT_EQ(Device::Language(), Kestu::Sys::SystemLanguage::Korean);
    EXPECT_TRUE(SystemConfigure::IsLocaleInKR());
    // Only the language letters are compared, so a region after them makes no difference.
    EXPECT_EQ(rt::Culture::Current().Name().substr(0, 2), "ko");
    auto* c = Make(false, Log::Level::Error);
    EXPECT_TRUE(c->m_isDebugMode) << "the scene's false does not override --debug";
    EXPECT_EQ(Log::GetLevel(), Log::Level::Trace);
}

TEST_F(SystemConfigureTest, HapticsOnlyWithVibrationOn) {
    auto* c = Make(false);
    std::vector<rt::Haptics::Pulse> pulses;
    // The player captures the local vector by reference, so it has to be removed before the test
    // returns.
    rt::Haptics::SetPlayer([&](const rt::Haptics::Pulse& p) { pulses.push_back(p); });
    c->TriggerHaptics(HapticTypes::LightImpact);
    c->TriggerHaptics(HapticTypes::HeavyImpact);
    EXPECT_EQ(Device::HapticsPlayed(), 2);
    ASSERT_EQ(pulses.size(), 2u);  // the platform's player gets a light and then a strong pulse
    EXPECT_LT(pulses[0].strength, pulses[1].strength);
    EXPECT_GT(pulses[0].milliseconds, 0);
    // The setting is looked at on each trigger: the same component now adds neither to the
    // device's count nor to the pulses.
    Kestu::Options::SetVibration(false);
    c->TriggerHaptics(HapticTypes::LightImpact);
    EXPECT_EQ(Device::HapticsPlayed(), 2);
    EXPECT_EQ(pulses.size(), 2u);
    rt::Haptics::SetPlayer(nullptr);
}

TEST_F(SystemConfigureTest, PageOpenersChooseByPlatformAndCountry) {
    auto* c = Make(false);
    Device::SetCountryOverride("KR");
    c->OpenPrivacyPolicyPage();
    c->OpenTermsOfServicePage();
    Device::SetCountryOverride("DE");
    c->OpenPrivacyPolicyPage();
    c->OpenTermsOfServicePage();
    c->OpenUpdatePage();  // the desktop gets the Android page
    Device::SetPlatform(RuntimePlatform::IPhonePlayer);
    LogCapture cap;
    c->OpenMarketPage();
    EXPECT_TRUE(cap.Contains("Open market page: itms-apps://combyx"));
    // Privacy and terms for KR, the same two for DE, then the update page on the desktop and the
    // market page on the iPhone.
    const std::vector<std::string> expected = {"https://kestu.example/ko/privacy", "https://kestu.example/ko/terms",
                                               "https://kestu.example/privacy", "https://kestu.example/terms",
                                               "market://combyx", "itms-apps://combyx"};
    EXPECT_EQ(m_opened, expected);

    // Empty addresses open nothing and raise nothing.
    m_opened.clear();
    // Dropping the earlier lines makes the error count below cover just the three empty addresses.
    cap.Clear();
    c->OpenFanPage();
    c->OpenYoutube();
    c->OpenMoreGames();
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(cap.Count("ERROR"), 0u);
}

TEST_F(SystemConfigureTest, InitializeStartsServicesAndRemoteDefaults) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Initialize reads it. It overrides version_android, leaves version_ios at its default of
    // "1.0.0", and has one number where a text is expected.
    std::ofstream(m_dir / "remote_config.json") << R"({"version_android": "1.4.0", "stray": 3})";
    auto* c = Make(true);
    LogCapture cap;
    bool called = false;
    c->Initialize([&](bool) { called = true; });
    // Initialize returns without having called the callback, although the services checked below
    // are already running.
    EXPECT_FALSE(called);
    EXPECT_TRUE(c->m_isStarted);
    EXPECT_TRUE(c->IsSocialActivated());
    EXPECT_TRUE(c->IsAnalyticsReady());
    EXPECT_TRUE(Device::HapticsActive());
    EXPECT_EQ(RemoteConfig::GetString("version_android"), "1.4.0");
    EXPECT_EQ(RemoteConfig::GetString("version_ios"), "1.0.0");
    EXPECT_TRUE(cap.Contains("\"stray\" is not a text"));
    EXPECT_EQ(AnalyticsService::Primary().SessionTimeoutSeconds(), 1800);
    EXPECT_EQ(AnalyticsService::Stats().GetSettings().logLevel, 2);
    EXPECT_EQ(AnalyticsService::Stats().GetSettings().versionName, Device::Version());

    AnalyticsService::Primary().LogEvent("level_clear", {{"level", "12"}});
    std::ifstream in(m_dir / "analytics.jsonl");
    std::string line;
    // The event is readable as soon as LogEvent returns. Being the first line, it also shows that
    // start-up wrote no event of its own.
    ASSERT_TRUE(std::getline(in, line));
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["service"], "analytics");
    EXPECT_EQ(j["event"], "level_clear");
    EXPECT_EQ(j["params"]["level"], "12");

    rt::Object::DestroyImmediate(&c->gameObject());
    EXPECT_FALSE(Device::HapticsActive()) << "destroying releases the haptics driver";
}

TEST_F(SystemConfigureTest, PauseAndResumeReactivateTheSocialServiceOnlyAfterStart) {
    auto* c = Make(false);
    LogCapture cap;
    m_h.Engine().SendApplicationPause(true);
    EXPECT_TRUE(cap.Contains("Kestu.Sys.SystemConfigure - OnApplicationPause: True"));
    // Before Initialize a pause is logged but does not touch the social service.
    EXPECT_EQ(SocialService::Activations(), 0);
    c->Initialize(nullptr);
    EXPECT_EQ(SocialService::Activations(), 1);
    m_h.Engine().SendApplicationPause(true);
    EXPECT_FALSE(c->IsSocialActivated());
    m_h.Engine().SendApplicationPause(false);
    EXPECT_TRUE(cap.Contains("OnApplicationPause: False"));
    EXPECT_TRUE(c->IsSocialActivated());
    // Initialize made the first activation, the pause ended it and the resume made the second.
    EXPECT_EQ(SocialService::Activations(), 2);
    m_h.Engine().SendApplicationPause(false);  // resumed twice: told once per resume
    EXPECT_EQ(SocialService::Activations(), 2);
}

#include "framework/core/system_configure.h"

#include <array>
#include <nlohmann/json.hpp>

#include "framework/core/analytics_service.h"
#include "framework/core/options.h"
#include "framework/core/remote_config.h"
#include "framework/core/social_service.h"
#include "runtime/core/resources.h"
#include "runtime/text/culture.h"

namespace Kestu::Sys {
namespace {
#ifdef NDEBUG
constexpr bool DEBUG_BUILD = false;
#else
constexpr bool DEBUG_BUILD = true;
#endif

constexpr std::array<std::string_view, 28> EU_COUNTRIES = {
    "GR", "NL", "DK", "DE", "LV", "RO", "LU", "LT", "MT", "BE", "BG", "SE", "ES", "SK",
    "SI", "IE", "EE", "GB", "AT", "IT", "CZ", "HR", "CY", "PT", "PL", "FR", "FI", "HU"};

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void OpenPage(const std::string& url) {
    if (!url.empty()) Device::OpenURL(url);
}
}  // namespace

void SystemConfigure::ApplyCommandLine(bool debug, std::string_view lang, std::string_view country) {
    s_debugRequested = debug || DEBUG_BUILD;
    if (!lang.empty()) Device::SetLanguageOverride(std::string(lang));
    if (!country.empty()) Device::SetCountryOverride(std::string(country));
    rt::Culture::SetCurrent(Device::CultureName());
}

bool SystemConfigure::LoadConfiguration(std::string_view resourcePath) {
    const std::string where(resourcePath);
    const std::optional<std::string> text = rt::Resources::LoadText(resourcePath);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const auto section = doc.is_object() ? doc.find("SystemConfigure") : doc.end();
    if (!doc.is_object() || section == doc.end() || !section->is_object()) {
        Log::Error(where + ": no \"SystemConfigure\" object");
        return false;
    }
    std::pair<const char*, std::string*> texts[] = {
        {"m_abTestGroup", &m_abTestGroup},
        {"m_fanPageUrl", &m_fanPageUrl},
        {"m_iosMarketUrl", &m_iosMarketUrl},
        {"m_androidMarketUrl", &m_androidMarketUrl},
        {"m_termsOfServiceEnUrl", &m_termsOfServiceEnUrl},
        {"m_termsOfServiceKrUrl", &m_termsOfServiceKrUrl},
        {"m_privacyPolocyEnUrl", &m_privacyPolocyEnUrl},
        {"m_privacyPolocyKrUrl", &m_privacyPolocyKrUrl},
        {"m_iosMoreGamesUrl", &m_iosMoreGamesUrl},
        {"m_androidMoreGamesUrl", &m_androidMoreGamesUrl},
        {"m_shareUrl", &m_shareUrl},
        {"m_youtubeUrl", &m_youtubeUrl},
        {"m_androidStatsKey", &m_androidStatsKey},
        {"m_iosStatsKey", &m_iosStatsKey},
    };
    for (const auto& [key, value] : section->items()) {
        bool known = false;
        for (auto& [name, field] : texts)
            if (key == name) {
                known = true;
                if (value.is_string()) *field = value.get<std::string>();
                else Log::Error(where + ": \"" + key + "\" must be a text");
            }
        if (key == "m_isDebugMode" || key == "m_logLevel") {
            known = true;
            if (key == "m_isDebugMode" && value.is_boolean()) m_isDebugMode = value.get<bool>();
            else if (key == "m_logLevel" && value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() <= 4)
                m_logLevel = static_cast<Log::Level>(value.get<int>());
            else Log::Error(where + ": bad value for \"" + key + "\"");
        }
        if (!known) Log::Warning(where + ": SystemConfigure has no field \"" + key + "\"");
    }
    // The command line wins over the scene.
    if (s_debugRequested) m_isDebugMode = true;
    Log::SetLevel(m_isDebugMode ? Log::Level::Trace : m_logLevel);
    return true;
}

std::string SystemConfigure::UserLocaleCountryCode() { return Device::CountryCode(); }

bool SystemConfigure::IsLocaleInEU() {
    const std::string code = Upper(UserLocaleCountryCode());
    for (std::string_view c : EU_COUNTRIES)
        if (code == c) return true;
    return false;
}

bool SystemConfigure::IsLocaleInKR() { return Upper(UserLocaleCountryCode()) == "KR"; }

void SystemConfigure::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    if (s_debugRequested) m_isDebugMode = true;
    Log::SetLevel(m_isDebugMode ? Log::Level::Trace : m_logLevel);
}

void SystemConfigure::OnDestroySingleton() {
    ReleaseVibration();
    SystemBehaviour::OnDestroySingleton();
}

void SystemConfigure::Initialize(std::function<void(bool)> callback) {
    StartSocial();
    StartAnalytics();
    StartStats();
    ActivateVibration();
    m_isStarted = true;
}

void SystemConfigure::StartSocial() {
    if (!SocialService::IsInitialized()) {
        Log::Trace("Initialize social service");
        rt::Ref<SystemConfigure> self(this);
        SocialService::Init([self] {
            SocialService::ActivateApp();
            if (self.Get()) self.Get()->m_socialActivated = true;
            if (Device::Platform() != RuntimePlatform::LinuxPlayer) SocialService::FetchDeferredAppLinkData();
        });
    } else if (!m_socialActivated) {
        SocialService::ActivateApp();
        m_socialActivated = true;
    }
}

void SystemConfigure::StartAnalytics() {
    rt::Ref<SystemConfigure> self(this);
    AnalyticsService::Primary().CheckDependencies([self](std::string_view status) {
        if (status != "Available") {
            Log::Error("Could not resolve all analytics dependencies: " + std::string(status));
            return;
        }
        AnalyticsService& analytics = AnalyticsService::Primary();
        analytics.SetCollectionEnabled(true);
        analytics.SetSessionTimeoutSeconds(30 * 60);
        RemoteConfig::SetDefaults({{"version_ios", "1.0.0"}, {"version_android", "1.0.0"}});
        RemoteConfig::Fetch();
        if (self.Get()) self.Get()->m_analyticsReady = true;
        Log::Info("Analytics is ready.");
    });
}

void SystemConfigure::StartStats() const {
    Log::Trace("Initialize stats service");
    AnalyticsService::Stats().Build({StatsKey(), true, true, m_isDebugMode ? 2 : 4, std::string(Device::Version())});
}

void SystemConfigure::OnApplicationPause(bool paused) {
    Log::Trace(std::string(ClassName()) + " - OnApplicationPause: " + (paused ? "True" : "False"));
    if (!m_isStarted) return;
    if (paused) m_socialActivated = false;
    else StartSocial();
}

const std::string& SystemConfigure::StoreUrl() const {
    return Device::Platform() == RuntimePlatform::IPhonePlayer ? m_iosMarketUrl : m_androidMarketUrl;
}

const std::string& SystemConfigure::StatsKey() const {
    return Device::Platform() == RuntimePlatform::Android ? m_androidStatsKey : m_iosStatsKey;
}

void SystemConfigure::OpenFanPage() const { OpenPage(m_fanPageUrl); }
void SystemConfigure::OpenPrivacyPolicyPage() const {
    OpenPage(IsLocaleInKR() ? m_privacyPolocyKrUrl : m_privacyPolocyEnUrl);
}
void SystemConfigure::OpenTermsOfServicePage() const {
    OpenPage(IsLocaleInKR() ? m_termsOfServiceKrUrl : m_termsOfServiceEnUrl);
}
void SystemConfigure::OpenAssessmentPage() const {
    Log::Trace("Open review page: " + StoreUrl());
    OpenPage(StoreUrl());
}
void SystemConfigure::OpenUpdatePage() const { OpenPage(StoreUrl()); }
void SystemConfigure::OpenMarketPage() const {
    Log::Trace("Open market page: " + StoreUrl());
    OpenPage(StoreUrl());
}
void SystemConfigure::OpenMoreGames() const {
    const std::string& url = Device::Platform() == RuntimePlatform::IPhonePlayer ? m_iosMoreGamesUrl : m_androidMoreGamesUrl;
    Log::Trace("Open more games: " + url);
    OpenPage(url);
}
void SystemConfigure::OpenYoutube() const { OpenPage(m_youtubeUrl); }

void SystemConfigure::TriggerHaptics(HapticTypes type) const {
    if (Options::Vibration()) Device::PlayHaptic(type);
}
void SystemConfigure::ActivateVibration() const { Device::ActivateHaptics(); }
void SystemConfigure::ReleaseVibration() const { Device::ReleaseHaptics(); }

}  // namespace Kestu::Sys

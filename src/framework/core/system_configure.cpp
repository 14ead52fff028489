/*
 * Applies the start-up overrides, starts the outside services and opens the configured pages.
 * ApplyCommandLine leaves the debug request in a static flag, which OnAwakeSingleton turns into
 * the debug mode and log level. Initialize starts the social, analytics and stats services and the
 * haptics; callbacks that outlive the call reach the component through a Ref. After that,
 * OnApplicationPause renews the social activation when the application resumes.
 */
#include "framework/core/system_configure.h"

#include <array>

#include "framework/platform/analytics_service.h"
#include "framework/core/options.h"
#include "framework/platform/remote_config.h"
#include "framework/platform/social_service.h"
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

// Changes ASCII letters only. EU_COUNTRIES is in capitals and compared exactly, so "de" has to
// become "DE" before it can match.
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
    // Has to come after both overrides, or the culture would be taken from the device's own
    // settings.
    rt::Culture::SetCurrent(Device::CultureName());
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
    // The request can only switch debug mode on; a component already in debug mode stays in it.
    // Debug mode then wins over m_logLevel below.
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
    // OnApplicationPause does nothing until this is set, so a resume before Initialize cannot
    // start the social service early.
    m_isStarted = true;
}

void SystemConfigure::StartSocial() {
    if (!SocialService::IsInitialized()) {
        Log::Trace("Initialize social service");
        // Init may answer after this component is destroyed, so its member is touched only through
        // the Ref. ActivateApp runs either way.
        rt::Ref<SystemConfigure> self(this);
        SocialService::Init([self] {
            SocialService::ActivateApp();
            if (self.Get()) self.Get()->m_socialActivated = true;
            if (Device::Platform() != RuntimePlatform::LinuxPlayer) SocialService::FetchDeferredAppLinkData();
        });
    } else if (!m_socialActivated) {
        // Already initialized, as after a resume: only the activation is repeated.
        SocialService::ActivateApp();
        m_socialActivated = true;
    }
}

void SystemConfigure::StartAnalytics() {
    rt::Ref<SystemConfigure> self(this);
    AnalyticsService::Primary().CheckDependencies([self](std::string_view status) {
        // With another status nothing below happens: no defaults are set, nothing is fetched and
        // m_analyticsReady is left as it was.
        if (status != "Available") {
            Log::Error("Could not resolve all analytics dependencies: " + std::string(status));
            return;
        }
        AnalyticsService& analytics = AnalyticsService::Primary();
        analytics.SetCollectionEnabled(true);
        analytics.SetSessionTimeoutSeconds(30 * 60);
        // Set before the fetch, so that both versions have a value to read until something is
        // fetched.
        RemoteConfig::SetDefaults({{"version_ios", "1.0.0"}, {"version_android", "1.0.0"}});
        RemoteConfig::Fetch();
        // Marks that the set-up calls were made; the outcome of Fetch is not looked at.
        if (self.Get()) self.Get()->m_analyticsReady = true;
        Log::Info("Analytics is ready.");
    });
}

void SystemConfigure::StartStats() const {
    Log::Trace("Initialize stats service");
    // Reads m_isDebugMode, so OnAwakeSingleton must have settled it first.
    AnalyticsService::Stats().Build({StatsKey(), true, true, m_isDebugMode ? 2 : 4, std::string(Device::Version())});
}

void SystemConfigure::OnApplicationPause(bool paused) {
    Log::Trace(std::string(ClassName()) + " - OnApplicationPause: " + (paused ? "True" : "False"));
    if (!m_isStarted) return;
    // Clearing the flag is what makes StartSocial activate the app again on resume; with the flag
    // still set it would do nothing.
    if (paused) m_socialActivated = false;
    else StartSocial();
}

const std::string& SystemConfigure::StoreUrl() const {
    // Every platform but the iPhone gets the Android address, the Linux player included.
    return Device::Platform() == RuntimePlatform::IPhonePlayer ? m_iosMarketUrl : m_androidMarketUrl;
}

const std::string& SystemConfigure::StatsKey() const {
    // The fallback is the other way round from StoreUrl: all platforms but Android get the iOS
    // key.
    return Device::Platform() == RuntimePlatform::Android ? m_androidStatsKey : m_iosStatsKey;
}

void SystemConfigure::OpenFanPage() const { OpenPage(m_fanPageUrl); }
void SystemConfigure::OpenPrivacyPolicyPage() const {
    // Country decides, not language: a device set to Korean outside KR gets the English page.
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

// The strings repeat the member names letter for letter, "Polocy" included, so renaming a member
// does not rename its string. m_isStarted is left out, being state of the current run.
RT_REGISTER_TYPE(Kestu::Sys::SystemConfigure, "Kestu.Sys.SystemConfigure") {
    using S = Kestu::Sys::SystemConfigure;
    type.Field("m_isDebugMode", &S::m_isDebugMode);
    type.Field("m_logLevel", &S::m_logLevel);
    type.Field("m_abTestGroup", &S::m_abTestGroup);
    type.Field("m_fanPageUrl", &S::m_fanPageUrl);
    type.Field("m_iosMarketUrl", &S::m_iosMarketUrl);
    type.Field("m_androidMarketUrl", &S::m_androidMarketUrl);
    type.Field("m_termsOfServiceEnUrl", &S::m_termsOfServiceEnUrl);
    type.Field("m_termsOfServiceKrUrl", &S::m_termsOfServiceKrUrl);
    type.Field("m_privacyPolocyEnUrl", &S::m_privacyPolocyEnUrl);
    type.Field("m_privacyPolocyKrUrl", &S::m_privacyPolocyKrUrl);
    type.Field("m_iosMoreGamesUrl", &S::m_iosMoreGamesUrl);
    type.Field("m_androidMoreGamesUrl", &S::m_androidMoreGamesUrl);
    type.Field("m_shareUrl", &S::m_shareUrl);
    type.Field("m_youtubeUrl", &S::m_youtubeUrl);
    type.Field("m_androidStatsKey", &S::m_androidStatsKey);
    type.Field("m_iosStatsKey", &S::m_iosStatsKey);
}

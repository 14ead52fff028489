#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "framework/platform/device.h"
#include "framework/core/log.h"
#include "framework/generic/system_behaviour.h"
#include "runtime/template/type_registry.h"

namespace Kestu::Sys {

// The build's system settings: debug mode and log level, the consent rules by country, the store
// and web pages, haptics, and the start of the social, analytics and remote-configuration services.
class SystemConfigure : public Generic::SystemBehaviour<SystemConfigure> {
public:
    RT_COMPONENT(SystemConfigure);
    static constexpr std::string_view ClassName() { return "Kestu.Sys.SystemConfigure"; }

    bool m_isDebugMode = false;
    Log::Level m_logLevel = Log::Level::Trace;
    std::string m_abTestGroup;
    bool m_isStarted = false;
    std::string m_fanPageUrl;
    std::string m_iosMarketUrl, m_androidMarketUrl;
    std::string m_termsOfServiceEnUrl, m_termsOfServiceKrUrl;
    std::string m_privacyPolocyEnUrl, m_privacyPolocyKrUrl;
    std::string m_iosMoreGamesUrl, m_androidMoreGamesUrl;
    std::string m_shareUrl;
    std::string m_youtubeUrl;
    std::string m_androidStatsKey, m_iosStatsKey;

    // The program's command line, once, before the start-up scene is built: --debug or a debug
    // build turns debug mode on; --lang and --country replace the device's language and country,
    // and the formatting culture follows them.
    static void ApplyCommandLine(bool debug, std::string_view lang, std::string_view country);
    static bool DebugRequested() { return s_debugRequested; }
    static void SetDebugRequested(bool debug) { s_debugRequested = debug; }

    static std::string UserLocaleCountryCode();
    static bool IsLocaleInEU();
    static bool IsLocaleInKR();

    bool IsSocialActivated() const { return m_socialActivated; }
    void SetIsSocialActivated(bool v) { m_socialActivated = v; }
    bool IsAnalyticsReady() const { return m_analyticsReady; }
    void SetIsAnalyticsReady(bool v) { m_analyticsReady = v; }

    // Starts the services; the callback is not called.
    void Initialize(std::function<void(bool)> callback) override;

    const std::string& StoreUrl() const;
    const std::string& StatsKey() const;
    void OpenFanPage() const;
    void OpenPrivacyPolicyPage() const;
    void OpenTermsOfServicePage() const;
    void OpenAssessmentPage() const;
    void OpenUpdatePage() const;
    void OpenMarketPage() const;
    void OpenMoreGames() const;
    void OpenYoutube() const;

    // Plays the pattern only while the Vibration option is on.
    void TriggerHaptics(HapticTypes type) const;
    void ActivateVibration() const;
    void ReleaseVibration() const;

protected:
    void OnAwakeSingleton() override;
    void OnDestroySingleton() override;
    void OnApplicationPause(bool paused) override;

private:
    void StartSocial();
    void StartAnalytics();
    void StartStats() const;

    bool m_socialActivated = false;
    bool m_analyticsReady = false;
    static inline bool s_debugRequested = false;
};

}  // namespace Kestu::Sys

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kestu::Sys {

// An error the ad SDK reports with a failed load or show.
struct AdError {
    int32_t code = 0;
    std::string description;
};

enum class BannerPosition : int32_t { Top = 1, Bottom = 2 };

// The SDK's notifications. They arrive on the main thread, never from inside the call that caused
// them; the advertising manager only changes its flags in them.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnBannerAdLoaded() = 0;
    virtual void OnBannerAdLoadFailed(const AdError& error) = 0;
    virtual void OnInterstitialAdShowFailed(const AdError& error) = 0;
    virtual void OnInterstitialAdClosed() = 0;
    virtual void OnRewardedVideoAdClosed() = 0;
    virtual void OnRewardedVideoAdRewarded(std::string_view placement) = 0;
    virtual void OnRewardedVideoAdShowFailed(const AdError& error) = 0;
};

// The ad mediation SDK: banner, interstitial and rewarded video. The service installed by default
// has nothing to show (no interstitial ready, no video available, banners never load), which is
// where a platform without an SDK stands; the desktop installs a stand-in with visible sheets.
class AdService {
public:
    static constexpr std::string_view UNIT_REWARDED_VIDEO = "REWARDED_VIDEO";
    static constexpr std::string_view UNIT_INTERSTITIAL = "INTERSTITIAL";
    static constexpr std::string_view UNIT_BANNER = "BANNER";

    virtual ~AdService() = default;

    static AdService& Current();
    // Null goes back to the service with nothing to show.
    static void Install(std::unique_ptr<AdService> service);

    // One listener receives every notification; null stops them.
    void SetListener(AdListener* listener) { m_listener = listener; }
    AdListener* Listener() const { return m_listener; }

    virtual void Init(std::string_view appKey, const std::vector<std::string>& adUnits) {}
    virtual void ValidateIntegration() {}
    virtual void SetAdaptersDebug(bool enabled) {}
    virtual void SetConsent(bool consent) {}
    virtual void ShouldTrackNetworkState(bool track) {}

    virtual void LoadInterstitial() {}
    virtual bool IsInterstitialReady() { return false; }
    virtual void ShowInterstitial() {}

    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual void ShowRewardedVideo() {}

    virtual void LoadBanner(BannerPosition position) {}
    virtual void DisplayBanner() {}
    virtual void HideBanner() {}
    virtual void DestroyBanner() {}

    virtual void OnApplicationPause(bool paused) {}

private:
    AdListener* m_listener = nullptr;
};

}  // namespace Kestu::Sys

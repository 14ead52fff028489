#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/platform/ad_service.h"
#include "runtime/core/date_time.h"
#include "runtime/core/routine.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// The one gateway to the ad SDK: a banner, interstitials between levels and rewarded videos. It
// decides whether an interstitial may show (ad-free, interval, readiness), silences the game while a
// full-screen ad runs, and turns the SDK's notifications into one result callback per request,
// delivered from its per-frame update.
class ADManager : public Generic::SystemBehaviour<ADManager>, public Sys::AdListener {
public:
    RT_COMPONENT(ADManager);
    static constexpr std::string_view ClassName() { return "Kestu.ADManager"; }

    enum class RewardState : int32_t { None = 0, Requested = 1, Failed = 2, Rewarded = 3 };

    std::string m_androidAppKey;
    std::string m_iosAppKey;
    bool m_enableTopBanner = true;
    Sys::BannerPosition m_bannerPosition = Sys::BannerPosition::Bottom;
    float m_interstitialIntervalSeconds = 90;

    bool IsAdvertising() const { return m_isAdvertising; }
    // Applies the audio rule: the game is silent while a full-screen ad runs.
    void SetIsAdvertising(bool advertising);
    bool IsNoAds() const { return m_isNoAds; }
    void SetIsNoAds(bool noAds) { m_isNoAds = noAds; }
    bool IsLoadedBanner() const { return m_isLoadedBanner; }
    void SetIsLoadedBanner(bool loaded) { m_isLoadedBanner = loaded; }
    bool IsVisibleBanner() const { return m_isVisibleBanner; }
    void SetIsVisibleBanner(bool visible) { m_isVisibleBanner = visible; }
    bool EnabledTopBanner() const { return m_enableTopBanner; }
    RewardState GetRewardState() const { return m_rewardState; }
    rt::DateTime LatestInterstitial() const { return m_latestInterstitial; }

    const std::string& AppKey() const;

    // The standard start does nothing; the intro scene calls the one with the test flag.
    void Initialize(std::function<void(bool)> callback) override {}
    // The callback is not called.
    void Initialize(bool isTestMode, std::function<void(bool)> callback);

    // Switches the banner off for good; never back on.
    void EnableBanner(bool enableBanner);
    void SetNoAdsMode(bool isNoAds);
    void ShowBanner();
    void HideBanner();
    // The callback runs exactly once, from a later per-frame update, when the ad ended or was skipped.
    void ShowInterstitial(std::function<void()> resultCallback, bool ignoreInterval = false);
    bool IsReadyToRewardAdvertising() const;
    // The callback runs exactly once, from a later per-frame update: true when the reward is earned.
    void ShowRewardAds(std::function<void(bool)> resultCallback);

    // SDK notifications.
    void OnBannerAdLoaded() override;
    void OnBannerAdLoadFailed(const Sys::AdError& error) override;
    void OnInterstitialAdShowFailed(const Sys::AdError& error) override;
    void OnInterstitialAdClosed() override;
    void OnRewardedVideoAdClosed() override;
    void OnRewardedVideoAdRewarded(std::string_view placement) override;
    void OnRewardedVideoAdShowFailed(const Sys::AdError& error) override;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroySingleton() override;

private:
    bool IntervalPassed(bool ignoreInterval) const;
    // A request that replaces one still waiting hands the older callback its result in the next
    // update instead of dropping it.
    void RetirePending();
    rt::Routine SkipInterstitial(uint32_t request);
    rt::Routine SkipRewardAds(uint32_t request);

    bool m_isAdvertising = false;
    bool m_isNoAds = false;
    bool m_isLoadedBanner = false;
    bool m_isVisibleBanner = false;
    rt::DateTime m_latestInterstitial;
    std::function<void()> m_interstitialResultCallback;
    RewardState m_rewardState = RewardState::None;
    std::function<void(bool)> m_rewardResultCallback;
    std::vector<std::function<void()>> m_retired;
    // Counts full-screen requests, so a skip routine ends only its own request.
    uint32_t m_request = 0;
};

}  // namespace Kestu

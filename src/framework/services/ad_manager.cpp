/*
 * Runs each full-screen ad as a request that a Show call opens and Update finishes. The Show call
 * stores the callback and raises m_isAdvertising; an SDK notification or a short skip routine
 * lowers it, and the next Update hands over the result, so a caller is not answered from inside
 * its own call. m_rewardState carries a video's outcome from the notification to Update. The
 * banner works apart from this on two flags, one for wanted and one for loaded. Initialize has to
 * come first, because it makes this object the SDK's listener.
 */
#include "framework/services/ad_manager.h"

#include "framework/core/log.h"
#include "framework/platform/device.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/core/wake.h"
#include "runtime/core/wake.h"

namespace Kestu {

using Sys::AdService;

// Besides muting, the flag is the gate in Update: while it is true, the current request's result
// is held back.
void ADManager::SetIsAdvertising(bool advertising) {
    m_isAdvertising = advertising;
    // The result goes out in the next update; an idle window must step it.
    if (!advertising) rt::Wake::NextFrame();
    // Results are handed over in the next Update, also on a screen that is otherwise still.
    rt::Wake::NextFrame();
    if (rt::AudioEngine* audio = rt::AudioEngine::Instance()) audio->SetMasterVolume(advertising ? 0.0f : 1.0f);
}

// Every platform other than Android gets the iOS key, the desktop included.
const std::string& ADManager::AppKey() const {
    return Sys::Device::Platform() == Sys::RuntimePlatform::Android ? m_androidAppKey : m_iosAppKey;
}

void ADManager::Initialize(bool isTestMode, std::function<void(bool)> callback) {
    Log::Trace("AD - Initialize advertising.");
    AdService& sdk = AdService::Current();
    if (isTestMode) {
        sdk.ValidateIntegration();
        sdk.SetAdaptersDebug(true);
    }
    // Starts from a known state, with the gate open and the volume at 1.
    SetIsAdvertising(false);
    // Set before Init, so a notification that Init causes already finds its receiver.
    sdk.SetListener(this);
    sdk.Init(AppKey(), {std::string(AdService::UNIT_REWARDED_VIDEO), std::string(AdService::UNIT_INTERSTITIAL),
                        std::string(AdService::UNIT_BANNER)});
    sdk.SetConsent(true);
    sdk.ShouldTrackNetworkState(true);

    Log::Trace("AD - Init Banner unit.");
    Log::Trace("AD - Init interstitial ad.");
    // The interval counts from start-up, so with the default of 90 seconds the first interstitial
    // is held back for 90 seconds unless the caller ignores the interval.
    m_latestInterstitial = rt::Clock::Now();
    sdk.LoadInterstitial();
    Log::Trace("AD - Init reward unit.");
    Log::Trace("Completed!");
}

void ADManager::EnableBanner(bool enableBanner) {
    if (m_enableTopBanner) m_enableTopBanner = enableBanner;
}

// Turning the mode off does not bring the banner back; that takes a new ShowBanner call.
void ADManager::SetNoAdsMode(bool isNoAds) {
    m_isNoAds = isNoAds;
    if (!isNoAds) return;
    Log::Trace("Remove the ad.");
    HideBanner();
}

void ADManager::ShowBanner() {
    Log::Trace("AD - Show banner");
    if (!m_enableTopBanner) {
        Log::Trace("Disabled banner.");
        return;
    }
    if (m_isNoAds) {
        Log::Trace("NO ADS!!");
        return;
    }
    if (m_isVisibleBanner) {
        Log::Trace("The banner is already displayed.");
        return;
    }
    // Records the wish before anything is loaded. If the load is still running, OnBannerAdLoaded
    // reads this flag and displays the banner then.
    m_isVisibleBanner = true;
    if (m_isLoadedBanner) {
        AdService::Current().DisplayBanner();
    } else {
        Log::Trace("AD - Load banner");
        AdService::Current().LoadBanner(m_bannerPosition);
    }
}

void ADManager::HideBanner() {
    if (!m_enableTopBanner) return;
    m_isVisibleBanner = false;
    // A banner still loading cannot be hidden yet; the cleared flag makes OnBannerAdLoaded hide it
    // on arrival.
    if (m_isLoadedBanner) AdService::Current().HideBanner();
}

bool ADManager::IntervalPassed(bool ignoreInterval) const {
    return ignoreInterval || rt::Clock::Now().SecondsSince(m_latestInterstitial) >= m_interstitialIntervalSeconds;
}

// Wraps a waiting reward callback together with its outcome so far, because m_rewardState is reset
// here for the next request. A video replaced after its reward was granted still reports true, one
// replaced earlier reports false.
void ADManager::RetirePending() {
    rt::Wake::NextFrame();
    if (m_interstitialResultCallback) m_retired.push_back(std::exchange(m_interstitialResultCallback, nullptr));
    if (m_rewardResultCallback) {
        const bool earned = m_rewardState == RewardState::Rewarded;
        m_retired.push_back([cb = std::exchange(m_rewardResultCallback, nullptr), earned] { cb(earned); });
    }
    m_rewardState = RewardState::None;
}

void ADManager::ShowInterstitial(std::function<void()> resultCallback, bool ignoreInterval) {
    Log::Trace("AD - Show interstitial ad.");
    RetirePending();
    // Raised, and the callback stored, before the SDK is called, so a notification sent during the
    // call is not overwritten afterwards.
    SetIsAdvertising(true);
    const uint32_t request = ++m_request;
    m_interstitialResultCallback = std::move(resultCallback);
    // Update and RetirePending recognise a waiting interstitial by its callback, so a request
    // without one gets a callback that does nothing.
    if (!m_interstitialResultCallback) m_interstitialResultCallback = [] {};
    if (!m_isNoAds && IntervalPassed(ignoreInterval)) {
        AdService& sdk = AdService::Current();
        if (sdk.IsInterstitialReady()) {
            // The interval restarts when an ad is shown, not when one is skipped.
            m_latestInterstitial = rt::Clock::Now();
            sdk.ShowInterstitial();
            return;
        }
        // Nothing ready: ask for one and skip; the interval stays, so the next request tries again.
        sdk.LoadInterstitial();
    }
    StartRoutine(SkipInterstitial(request));
}

// Closes a request without an ad after 0.1 seconds of real time. If request 5 is skipped and
// request 6 starts within that time, 5 no longer equals m_request and the ad of request 6 keeps
// running undisturbed.
rt::Routine ADManager::SkipInterstitial(uint32_t request) {
    Log::Trace("AD - Skip interstitial ad.");
    co_await rt::RealSeconds{0.1f};
    if (request == m_request) SetIsAdvertising(false);
}

bool ADManager::IsReadyToRewardAdvertising() const { return AdService::Current().IsRewardedVideoAvailable(); }

// Ad-free mode and the interval are not consulted, so rewarded videos stay available to players
// without ads. Here m_rewardState marks the request as waiting, so an empty callback needs no
// replacement.
void ADManager::ShowRewardAds(std::function<void(bool)> resultCallback) {
    Log::Trace("AD - Show rewarded video ad");
    RetirePending();
    SetIsAdvertising(true);
    const uint32_t request = ++m_request;
    m_rewardState = RewardState::Requested;
    m_rewardResultCallback = std::move(resultCallback);
    AdService& sdk = AdService::Current();
    if (sdk.IsRewardedVideoAvailable()) {
        sdk.ShowRewardedVideo();
        return;
    }
    StartRoutine(SkipRewardAds(request));
}

rt::Routine ADManager::SkipRewardAds(uint32_t request) {
    co_await rt::RealSeconds{0.1f};
    if (request != m_request) co_return;
    SetIsAdvertising(false);
    // No video was shown, so nothing was earned.
    m_rewardState = RewardState::Failed;
}

// Settles what ShowBanner or HideBanner asked for while the load was running.
void ADManager::OnBannerAdLoaded() {
    Log::Trace("AD - OnBannerAdLoaded.");
    m_isLoadedBanner = true;
    if (m_isVisibleBanner) AdService::Current().DisplayBanner();
    else AdService::Current().HideBanner();
}

void ADManager::OnBannerAdLoadFailed(const Sys::AdError& error) {
    // Without this the next ShowBanner would stop at its already-displayed check and never ask for
    // another load.
    m_isVisibleBanner = false;
    Log::Error("AD - OnBannerAdLoadFailed - " + error.description);
}

void ADManager::OnInterstitialAdShowFailed(const Sys::AdError& error) {
    Log::Error("AD - Failed interstitial ad show - " + error.description);
    SetIsAdvertising(false);
}

void ADManager::OnInterstitialAdClosed() {
    Log::Error("AD - OnInterstitialAdClosed.");
    SetIsAdvertising(false);
}

void ADManager::OnRewardedVideoAdClosed() {
    Log::Trace("AD - Rewarded video ad closed.");
    SetIsAdvertising(false);
}

// Only notes the reward; delivery waits until the ad is closed and Update runs. A video closed
// without this notification stays at Requested, which Update reports as false.
void ADManager::OnRewardedVideoAdRewarded(std::string_view placement) {
    Log::Trace("AD - Rewarded video ad rewarded.");
    if (m_rewardState == RewardState::Requested) m_rewardState = RewardState::Rewarded;
    // A watched video also restarts the interstitial interval: a reward at second 100 with a
    // 90-second interval holds the next interstitial back until second 190, unless the interval is
    // ignored.
    m_latestInterstitial = rt::Clock::Now();
}

void ADManager::OnRewardedVideoAdShowFailed(const Sys::AdError& error) {
    Log::Error("AD - Rewarded video ad show failed: " + std::to_string(error.code) + ", " + error.description);
    SetIsAdvertising(false);
    // With no request open the state stays None, so Update finds nothing to deliver.
    if (m_rewardState != RewardState::None) m_rewardState = RewardState::Failed;
}

void ADManager::Update() {
    if (!m_retired.empty()) {
        // Moved out first, because a callback may request a new ad, and RetirePending could then
        // add to m_retired during the loop. These callbacks run even while a newer ad is showing.
        auto retired = std::move(m_retired);
        m_retired.clear();
        for (auto& cb : retired) cb();
    }
    if (m_isAdvertising) return;
    if (m_interstitialResultCallback) {
        // Taken before the call, so a request made inside it stands.
        auto cb = std::exchange(m_interstitialResultCallback, nullptr);
        cb();
        return;
    }
    if (m_rewardState != RewardState::None) {
        auto cb = std::exchange(m_rewardResultCallback, nullptr);
        const bool earned = m_rewardState == RewardState::Rewarded;
        // Cleared before the callback runs. A callback that asks for another video sets Requested
        // again, and a later reset would wipe that out.
        m_rewardState = RewardState::None;
        SetIsAdvertising(false);
        if (cb) cb(earned);
    }
}

void ADManager::OnApplicationPause(bool paused) {
    Log::Trace(std::string(ClassName()) + " - OnApplicationPause: " + (paused ? "True" : "False"));
    AdService::Current().OnApplicationPause(paused);
}

void ADManager::OnDestroySingleton() {
    AdService& sdk = AdService::Current();
    sdk.DestroyBanner();
    // Another object may have become the listener since; its registration is left alone.
    if (sdk.Listener() == this) sdk.SetListener(nullptr);
}

}  // namespace Kestu

RT_REGISTER_ENUM(Kestu::Sys::BannerPosition, "Kestu.Sys.BannerPosition") {
    type.Value("Top", Kestu::Sys::BannerPosition::Top).Value("Bottom", Kestu::Sys::BannerPosition::Bottom);
}

RT_REGISTER_TYPE(Kestu::ADManager, "Kestu.ADManager") {
    using A = Kestu::ADManager;
    // The quoted names are separate from the members, so renaming a member does not change its
    // registered name.
    type.Field("m_androidAppKey", &A::m_androidAppKey);
    type.Field("m_iosAppKey", &A::m_iosAppKey);
    type.Field("m_enableTopBanner", &A::m_enableTopBanner);
    type.Field("m_bannerPosition", &A::m_bannerPosition);
    type.Field("m_interstitialIntervalSeconds", &A::m_interstitialIntervalSeconds);
}

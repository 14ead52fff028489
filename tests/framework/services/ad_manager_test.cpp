/*
 * Checks the rules ADManager applies between the game and an ad SDK. A ScriptedAds service counts
 * the calls it gets and reports the readiness a test chooses, and the test then plays the SDK by
 * calling the manager's notification methods. A notification only records the outcome; the game's
 * callback follows from a later update, so tests step the harness between the two. Ad intervals
 * follow the overridden clock, while the short callback delays advance with the steps. Master
 * volume is 0 during a request and returns to 1 when it ends.
 */
#include "framework/services/ad_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/game_object.h"
#include "support/harness.h"
#include "support/log_capture.h"

using Kestu::ADManager;
using Kestu::Sys::AdError;
using Kestu::Sys::AdService;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

// An SDK whose readiness the test sets and whose notifications the test sends.
class ScriptedAds : public AdService {
public:
    bool interstitialReady = true;
    bool videoAvailable = true;
    int interstitialLoads = 0, interstitialShows = 0, videoShows = 0, bannerLoads = 0, bannerDisplays = 0, bannerHides = 0;
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override {
        ++interstitialShows;
        // Uses up the loaded ad. LoadInterstitial only counts, so none is ready again until a test
        // sets the flag.
        interstitialReady = false;
    }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowRewardedVideo() override { ++videoShows; }
    void LoadBanner(Kestu::Sys::BannerPosition) override { ++bannerLoads; }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override { ++bannerHides; }
};

struct AdManagerTest : ::testing::Test {
    Harness h;
    rt::AudioEngine audio{std::make_unique<rt::SilentAudioBackend>()};
    // Not owned: the ad service holds the object, and this pointer is good until the destructor
    // installs null.
    ScriptedAds* sdk = nullptr;
    ADManager* ads = nullptr;
    rt::DateTime start{2026, 3, 1, 9, 0, 0};

    AdManagerTest() {
        // Set before the manager is initialized, so its first interval counts from this moment and
        // At(30) means 30 s later.
        rt::Clock::SetOverride(start);
        auto owned = std::make_unique<ScriptedAds>();
        // Taken before the move, which leaves the unique_ptr empty.
        sdk = owned.get();
        AdService::Install(std::move(owned));
        ads = rt::GameObject::Create("ADManager")->AddComponent<ADManager>();
        ads->Initialize(false, nullptr);
    }
    ~AdManagerTest() override {
        // The manager goes first, while the service it talks to is still installed.
        rt::Object::DestroyImmediate(&ads->gameObject());
        AdService::Install(nullptr);
        rt::Clock::SetOverride(std::nullopt);
    }
    void At(double seconds) { rt::Clock::SetOverride(start.AddSeconds(seconds)); }
    float Volume() const { return audio.MasterVolume(); }
};

// The outcomes of a rewarded request: what the SDK says, and what the game hears once.
TEST_F(AdManagerTest, RewardedOutcomesReachTheCallerOnceFromTheUpdate) {
    struct Case {
        const char* name;
        bool available;
        std::vector<int> notes;  // 0 rewarded, 1 closed, 2 show failed
        bool earned;
    };
    // The reward counts only if its note arrived before the end: {0, 1} earns, {1} alone does not.
    // When no video is available the SDK sends nothing, and the manager must come up with the
    // false by itself.
    const std::vector<Case> cases = {
        {"watched", true, {0, 1}, true},
        {"closed early", true, {1}, false},
        {"show failed", true, {2}, false},
        {"none available", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk->videoAvailable = c.available;
        std::vector<bool> heard;
        ads->ShowRewardAds([&](bool earned) { heard.push_back(earned); });
        // Holds for the row without a video too: a request counts as advertising until its
        // callback has been delivered.
        EXPECT_TRUE(ads->IsAdvertising());
        EXPECT_EQ(Volume(), 0.0f);
        for (int n : c.notes) {
            if (n == 0) ads->OnRewardedVideoAdRewarded("p");
            if (n == 1) ads->OnRewardedVideoAdClosed();
            if (n == 2) ads->OnRewardedVideoAdShowFailed({7, "no fill"});
            EXPECT_TRUE(heard.empty()) << "never from inside a notification";
        }
        // Also long enough for the row without a video, where no notification prompts the answer.
        h.StepSeconds(0.2f);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.earned);
        EXPECT_FALSE(ads->IsAdvertising());
        EXPECT_EQ(Volume(), 1.0f);
        h.StepSeconds(0.5f);
        EXPECT_EQ(heard.size(), 1u);
    }
}

TEST_F(AdManagerTest, InterstitialIntervalReadinessAndAdFree) {
    int heard = 0;
    auto count = [&] { ++heard; };
    LogCapture cap;
    // Within the first interval after start: skipped, called back 0.1 s later.
    At(30);
    ads->ShowInterstitial(count);
    EXPECT_EQ(Volume(), 0.0f) << "silenced before deciding to skip";
    // A single step is shorter than the 0.1 s delay, so the callback must still be outstanding.
    h.Step();
    EXPECT_EQ(heard, 0);
    h.StepSeconds(0.12f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(sdk->interstitialShows, 0);
    EXPECT_EQ(cap.Count("AD - Skip interstitial ad."), 1u);

    // Past the interval: shown; the result comes after "closed".
    At(95);
    ads->ShowInterstitial(count);
    EXPECT_EQ(sdk->interstitialShows, 1);
    h.StepSeconds(0.5f);
    EXPECT_EQ(heard, 1) << "still showing";
    ads->OnInterstitialAdClosed();
    h.Step();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Volume(), 1.0f);

    // 30 s later, with ignoreInterval: none ready after the one shown, so a load is asked and skipped.
    At(125);
    // Loads may have been requested earlier, so only the increase is checked.
    const int loads = sdk->interstitialLoads;
    ads->ShowInterstitial(count, true);
    EXPECT_EQ(sdk->interstitialLoads, loads + 1);
    h.StepSeconds(0.12f);
    EXPECT_EQ(heard, 3);
    // With an ad ready again, only the interval can refuse: the last one was shown at 95 s, 30 s
    // ago.
    sdk->interstitialReady = true;
    ads->ShowInterstitial(count);
    EXPECT_EQ(sdk->interstitialShows, 1) << "interval from the last shown ad not passed";
    h.StepSeconds(0.12f);
    // The same moment, but with the interval waived, so the ad that was just refused is shown.
    ads->ShowInterstitial(count, true);
    EXPECT_EQ(sdk->interstitialShows, 2);
    ads->OnInterstitialAdShowFailed({3, "broken"});
    h.Step();
    // The fourth call came from the skipped request and the fifth from the failed one. A failure
    // to show still calls back.
    EXPECT_EQ(heard, 5);

    ads->SetNoAdsMode(true);
    At(1000);
    ads->ShowInterstitial(count, true);
    // Neither the long gap nor ignoreInterval brings a third ad in ad-free mode, yet the callback
    // still comes, so a game waiting for it goes on.
    h.StepSeconds(0.12f);
    EXPECT_EQ(heard, 6);
    EXPECT_EQ(sdk->interstitialShows, 2);
}

TEST_F(AdManagerTest, ARewardedVideoRestartsTheInterval) {
    // Far past the first interval, so only the video watched at 200 s can explain the skip at 250
    // s.
    At(200);
    ads->ShowRewardAds(nullptr);
    ads->OnRewardedVideoAdRewarded("p");
    ads->OnRewardedVideoAdClosed();
    h.Step();
    At(250);
    int heard = 0;
    ads->ShowInterstitial([&] { ++heard; });
    EXPECT_EQ(sdk->interstitialShows, 0);
    h.StepSeconds(0.12f);
    EXPECT_EQ(heard, 1);
}

TEST_F(AdManagerTest, ANewRequestDeliversTheOlderCallbackInsteadOfDroppingIt) {
    std::vector<std::string> heard;
    ads->ShowRewardAds([&](bool earned) { heard.push_back(earned ? "reward:true" : "reward:false"); });
    // Takes over before the video sent any notification, so the older callback is answered with
    // false. The interval is waived because no time has passed since the start.
    ads->ShowInterstitial([&] { heard.push_back("interstitial"); }, true);
    h.Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "reward:false");
    ads->OnInterstitialAdClosed();
    h.Step();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdManagerTest, ARequestMadeInsideTheCallbackStandsAndKeepsTheGameSilent) {
    sdk->videoAvailable = true;
    bool second = false;
    // The second request starts while the first callback is being delivered. Whatever the manager
    // clears after a callback must not wipe the new request or bring the sound back.
    ads->ShowRewardAds([&](bool) { ads->ShowRewardAds([&](bool earned) { second = earned; }); });
    ads->OnRewardedVideoAdRewarded("p");
    ads->OnRewardedVideoAdClosed();
    h.Step();
    EXPECT_TRUE(ads->IsAdvertising()) << "the second video is running";
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(sdk->videoShows, 2);
    ads->OnRewardedVideoAdRewarded("p");
    ads->OnRewardedVideoAdClosed();
    h.Step();
    EXPECT_TRUE(second);
}

TEST_F(AdManagerTest, BannerRules) {
    LogCapture cap;
    ads->ShowBanner();
    EXPECT_EQ(sdk->bannerLoads, 1);
    // Hidden between the load request and its answer. The latest wish has to win when the banner
    // finally arrives.
    ads->HideBanner();
    ads->OnBannerAdLoaded();
    EXPECT_EQ(sdk->bannerDisplays, 0) << "a banner loaded after HideBanner stays hidden";
    EXPECT_GE(sdk->bannerHides, 1);
    // The banner is loaded by now, so it is displayed within the call.
    ads->ShowBanner();
    EXPECT_EQ(sdk->bannerDisplays, 1);
    ads->ShowBanner();
    EXPECT_TRUE(cap.Contains("The banner is already displayed."));

    // Ad-free mode takes down the banner that is showing as well as refusing new ones.
    ads->SetNoAdsMode(true);
    EXPECT_FALSE(ads->IsVisibleBanner());
    ads->ShowBanner();
    EXPECT_TRUE(cap.Contains("NO ADS!!"));
    ads->SetNoAdsMode(false);

    // Switching the banner off is one-way: the later true leaves it disabled.
    ads->EnableBanner(false);
    ads->EnableBanner(true);
    ads->ShowBanner();
    EXPECT_TRUE(cap.Contains("Disabled banner."));
    EXPECT_FALSE(ads->EnabledTopBanner());
}

TEST_F(AdManagerTest, ABannerThatFailsIsNotRetriedUntilAsked) {
    LogCapture cap;
    ads->ShowBanner();
    ads->OnBannerAdLoadFailed({1, "no fill"});
    EXPECT_FALSE(ads->IsVisibleBanner());
    EXPECT_TRUE(cap.Contains("AD - OnBannerAdLoadFailed - no fill"));
    // A full second of updates asks for no load. The next ShowBanner does, so a failure does not
    // block the banner for good.
    h.StepSeconds(1);
    EXPECT_EQ(sdk->bannerLoads, 1);
    ads->ShowBanner();
    EXPECT_EQ(sdk->bannerLoads, 2);
}

}  // namespace

/*
 * Checks the desktop services that answer from a ServiceScript: ad outcomes, interactive sheets,
 * the parsing of scripts and stored state, and the queue that delays answers. A request is
 * answered later, as the engine steps, so a test makes it, confirms that nothing has been heard
 * yet, then advances time. Ad outcomes are followed both at the raw listener and through
 * ADManager, which reduces the notifications to one callback.
 */
#include "framework/platform/desktop_services.h"

#include <string>
#include <vector>

#include "../services/service_fixture.h"
#include "framework/services/ad_manager.h"
#include "runtime/core/game_object.h"
#include "runtime/core/wake.h"
#include "support/log_capture.h"

using Kestu::ADManager;
using Kestu::Sys::AdError;
using Kestu::Sys::AdListener;
using Kestu::Sys::AdService;
using Kestu::Sys::DesktopQueue;
using Kestu::Sys::DesktopSheets;
using Kestu::Sys::ServiceScript;
using services_test::ServiceFixture;
using testing_support::LogCapture;

namespace {

// Writes down the notifications in the order they come.
struct Recorder : AdListener {
    std::vector<std::string> heard;
    void OnBannerAdLoaded() override { heard.push_back("banner"); }
    void OnBannerAdLoadFailed(const AdError&) override { heard.push_back("banner failed"); }
    void OnInterstitialAdShowFailed(const AdError&) override { heard.push_back("interstitial failed"); }
    void OnInterstitialAdClosed() override { heard.push_back("interstitial closed"); }
    void OnRewardedVideoAdClosed() override { heard.push_back("closed"); }
    void OnRewardedVideoAdRewarded(std::string_view) override { heard.push_back("rewarded"); }
    void OnRewardedVideoAdShowFailed(const AdError&) override { heard.push_back("failed"); }
};

using DesktopServicesTest = ServiceFixture;

TEST_F(DesktopServicesTest, RewardedComesBeforeClosedAndNeverInsideTheCall) {
    ServiceScript script;
    script.adSeconds = 0.2f;
    Install(script);
    Recorder r;
    AdService::Current().SetListener(&r);
    AdService::Current().ShowRewardedVideo();
    EXPECT_TRUE(r.heard.empty());
    h->StepSeconds(0.1f);
    EXPECT_TRUE(r.heard.empty()) << "the video runs for its seconds";
    // The total is now 0.25 s, past the 0.2 s ad, so both notifications have come.
    h->StepSeconds(0.15f);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"rewarded", "closed"}));
    // The recorder is a local, so the service must let go of its address before the test returns.
    AdService::Current().SetListener(nullptr);
}

TEST_F(DesktopServicesTest, ScriptedAdOutcomesThroughTheManager) {
    struct Case {
        const char* rewarded;
        bool available;
        bool earned;
    };
    // The last row scripts a watched video but offers none. Availability decides first, so nothing
    // is earned.
    for (const Case c : {Case{"watched", true, true}, Case{"closed", true, false}, Case{"failed", true, false},
                         Case{"watched", false, false}}) {
        SCOPED_TRACE(std::string(c.rewarded) + (c.available ? "" : ", none available"));
        ServiceScript script;
        script.rewardedOutcome = c.rewarded;
        script.videoAvailable = c.available;
        script.adSeconds = 0.1f;
        // A restart for each row means that no ad or manager from the row before is still around.
        Restart(script);
        auto* ads = rt::GameObject::Create("ADManager")->AddComponent<ADManager>();
        ads->Initialize(false, nullptr);
        std::vector<bool> heard;
        ads->ShowRewardAds([&](bool earned) { heard.push_back(earned); });
        // Leaves room for the 0.1 s ad and for the manager's update that passes the result on.
        h->StepSeconds(0.3f);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.earned);
        EXPECT_FALSE(ads->IsAdvertising());
    }
}

TEST_F(DesktopServicesTest, AnInteractiveSheetDecidesTheOutcome) {
    ServiceScript script;
    script.interactive = true;
    Install(script);
    std::function<void(bool)> closeSheet;
    // Keeps the close action instead of calling it, so the ad stays open until the test ends it.
    // Scripted seconds no longer matter: ten seconds pass below without an answer.
    DesktopSheets::Current().rewarded = [&](std::function<void(bool)> onClose) { closeSheet = std::move(onClose); };
    auto* ads = rt::GameObject::Create("ADManager")->AddComponent<ADManager>();
    ads->Initialize(false, nullptr);
    std::vector<bool> heard;
    ads->ShowRewardAds([&](bool earned) { heard.push_back(earned); });
    h->StepSeconds(10);
    EXPECT_TRUE(heard.empty()) << "waits for the player";
    // Calling an empty function would throw, so the test stops here if the sheet was never opened.
    ASSERT_TRUE(closeSheet);
    closeSheet(false);  // closed before the countdown ended
    h->StepSeconds(0.1f);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The hook captures a local by reference and the sheets are shared state, so it is removed
    // before the local dies.
    DesktopSheets::Current() = {};
}

TEST(ServiceScriptParse, KeysAreOptionalAndWrongKindsKeepDefaults) {
    LogCapture cap;
    // Each wrong kind costs only its own value. The text in "seconds" leaves 0.5, the number for
    // "b" drops that price but keeps "a", and the array in "gameService" leaves sign-in on, while
    // the correct neighbours are still read.
    const auto s = ServiceScript::Parse(R"({"ads": {"videoAvailable": false, "seconds": "soon"},
        "store": {"purchase": "UserCancelled", "prices": {"a": "1,99 €", "b": 3}}, "gameService": [], "interactive": true})");
    EXPECT_FALSE(s.videoAvailable);
    EXPECT_FLOAT_EQ(s.adSeconds, 0.5f);
    EXPECT_EQ(s.purchaseOutcome, "UserCancelled");
    EXPECT_EQ(s.prices.size(), 1u);
    EXPECT_TRUE(s.signIn);
    EXPECT_TRUE(s.interactive);
    EXPECT_TRUE(cap.Contains("ads.seconds has the wrong kind"));
    EXPECT_TRUE(cap.Contains("\"gameService\" is not an object"));
    EXPECT_TRUE(ServiceScript::Parse("[1]").interstitialReady);
}

TEST(ServiceFiles, DeepNestingIsRefusedBeforeParsing) {
    LogCapture cap;
    // Code that recurses once per level could exhaust the stack on 100,000 nested arrays, so the
    // depth has to be judged before a parser sees the text. The script, the store and the game
    // service all need this guard.
    const std::string deep = "{\"ads\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_TRUE(ServiceScript::Parse(deep).videoAvailable) << "the defaults answer";
    EXPECT_TRUE(cap.Contains("Service script: not a JSON object"));
    EXPECT_TRUE(Kestu::Sys::DesktopStore::ParseStored(deep).pending.empty());
    EXPECT_FALSE(Kestu::Sys::DesktopGameService::ParseStored(deep).signedIn);
}

TEST_F(DesktopServicesTest, AnswersWaitForALaterFrame) {
    Install();
    int ran = 0;
    DesktopQueue::After(0, [&] {
        ++ran;
        // Queued from inside a running answer. If a zero delay could run in the same frame, the
        // first step would already bring the count to 2.
        DesktopQueue::After(0, [&] { ++ran; });
    });
    EXPECT_EQ(ran, 0);
    h->Step();
    EXPECT_EQ(ran, 1);
    h->Step();
    EXPECT_EQ(ran, 2);

    // An idle window sleeps until the next answer is due, not until the next touch.
    rt::Wake::BeginFrame();
    DesktopQueue::After(0.5f, [&] { ++ran; });
    const double due = rt::Wake::SecondsUntilDue(h->Engine());
    // A value above 0.5 would oversleep the answer, and one far below would wake the window for
    // nothing. The margin allows for time that passes between the two calls.
    EXPECT_GT(due, 0.4);
    EXPECT_LE(due, 0.5);
}

}  // namespace

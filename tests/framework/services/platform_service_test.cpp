#include "framework/services/platform_service.h"

#include <string>
#include <vector>

#include "framework/core/options.h"
#include "framework/platform/desktop_services.h"
#include "runtime/core/game_object.h"
#include "service_fixture.h"
#include "support/log_capture.h"

using Kestu::Options;
using Kestu::PlatformService;
using Kestu::Sys::DesktopGameService;
using Kestu::Sys::GameServiceClient;
using Kestu::Sys::ServiceScript;
using services_test::ServiceFixture;
using testing_support::LogCapture;

namespace {

struct GameServiceTest : ServiceFixture {
    PlatformService* service = nullptr;
    // Call this before using service, which is null until then. It can be called again after
    // Restart, and then points service at a new component.
    void Start(ServiceScript script = {}) {
        // Overrides whatever delay the caller's script had. The tests step 0.2 seconds, well past
        // these 0.05, so one step call is enough for an answer.
        script.gameServiceSeconds = 0.05f;
        Install(script);
        // Created inactive so that the achievements and boards are filled in before the object is
        // switched on at the end.
        service = rt::GameObject::Create("PlatformService", nullptr, false)->AddComponent<PlatformService>();
        for (int goal : {10, 50, 100}) {
            PlatformService::Achievement a;
            a.m_goalPoint = goal;
            a.m_androidId = "ach_" + std::to_string(goal);
            a.m_iosId = "ios_" + std::to_string(goal);
            service->m_achievements.push_back(a);
        }
        service->m_leaderBoards.push_back({"Clear", "board_clear", "ios_board_clear"});
        service->gameObject().SetActive(true);
    }
    bool Unlocked(const char* id) const {
        const auto& stored = static_cast<DesktopGameService&>(GameServiceClient::Current()).State().achievements;
        const auto it = stored.find(id);
        return it != stored.end() && it->second;
    }
};

TEST_F(GameServiceTest, GoalsUnlockOneAtATimeInOrder) {
    Start();
    bool answered = false;
    service->Initialize([&](bool ok) { answered = ok; });
    // Initialize answers its caller without waiting for the sign-in, which only completes during
    // the steps below.
    EXPECT_TRUE(answered) << "calls back at once";
    h->StepSeconds(0.2f);
    ASSERT_TRUE(service->IsSignedIn());
    ASSERT_NE(service->AchievementsDict(), nullptr);
    service->UpdateAchievement(9);
    EXPECT_FALSE(Unlocked("ach_10"));
    service->UpdateAchievement(10);
    EXPECT_TRUE(Unlocked("ach_10"));
    // 120 is past both 50 and 100, yet a call unlocks just the next goal, so the same value has to
    // be reported twice.
    service->UpdateAchievement(120);
    EXPECT_TRUE(Unlocked("ach_50"));
    EXPECT_FALSE(Unlocked("ach_100")) << "one per call";
    service->UpdateAchievement(120);
    EXPECT_TRUE(Unlocked("ach_100"));
}

TEST_F(GameServiceTest, AutoSignInFollowsEachAnswerAndCanBeOff) {
    ServiceScript failing;
    failing.signIn = false;
    Start(failing);
    service->Initialize(nullptr);
    h->StepSeconds(0.2f);
    EXPECT_FALSE(service->IsSignedIn());
    EXPECT_FALSE(Options::AudoSignIn()) << "a failed automatic sign-in turns it off";
    LogCapture cap;
    service->UpdateAchievement(10);
    EXPECT_TRUE(cap.Contains("Not initialized achievements system."));

    // Restart drops the store and opens it again from disk, so the switched-off setting has to be
    // saved first to carry over.
    rt::SettingsStore::Current().Save();
    Restart();
    // Restart destroyed the engine that held the old component, so service must be set again
    // before it is used.
    Start();
    service->Initialize(nullptr);
    h->StepSeconds(0.2f);
    EXPECT_FALSE(service->IsSignedIn()) << "off: no sign-in at start";
    bool result = false;
    // A sign-in asked for by hand still works with the automatic one off, and its success turns
    // the automatic one back on.
    service->SignIn([&](bool ok) { result = ok; });
    h->StepSeconds(0.2f);
    EXPECT_TRUE(result);
    EXPECT_TRUE(Options::AudoSignIn());
}

TEST_F(GameServiceTest, SignInWhileSignedInAnswersTrueAtTheEndOfTheFrame) {
    Start();
    service->Initialize(nullptr);
    h->StepSeconds(0.2f);
    ASSERT_TRUE(service->IsSignedIn());
    int answers = 0;
    // True adds 1 and false adds 100, so a final sum of 1 proves exactly one answer and that it
    // was true.
    service->SignIn([&](bool ok) { answers += ok ? 1 : 100; });
    EXPECT_EQ(answers, 0);
    h->Step();
    EXPECT_EQ(answers, 1);
}

TEST_F(GameServiceTest, ScoresReachTheBoardWhateverTheCase) {
    Start();
    service->Initialize(nullptr);
    h->StepSeconds(0.2f);
    service->ReportLeaderboard("clear", 7);
    service->ReportLeaderboard("CLEAR", 9);
    // An unknown board name is dropped, so the stored scores hold one entry: both spellings of the
    // known name went to the same board, which ends at 9.
    service->ReportLeaderboard("nothing", 99);
    const auto& scores = static_cast<DesktopGameService&>(GameServiceClient::Current()).State().scores;
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores.at("board_clear"), 9);
    EXPECT_EQ(service->GetLeaderboard("cLeAr"), &service->m_leaderBoards[0]);
}

TEST_F(GameServiceTest, OpeningAchievementsSignsInFirst) {
    Start();
    // With automatic sign-in off, Initialize leaves the player signed out, so OpenAchievements has
    // to sign in itself before the sheet can show.
    Options::SetAudoSignIn(false);
    service->Initialize(nullptr);
    int shown = 0;
    Kestu::Sys::DesktopSheets::Current().board = [&](const auto&, const auto&) { ++shown; };
    service->OpenAchievements();
    EXPECT_EQ(shown, 0);
    h->StepSeconds(0.2f);
    EXPECT_EQ(shown, 1);
    // The hook captures a local by reference and the sheets object outlives this test, so it must
    // be cleared before returning.
    Kestu::Sys::DesktopSheets::Current().board = nullptr;
}

TEST(GameServiceStored, ReadsBackAndIgnoresJunk) {
    DesktopGameService::Stored s;
    s.signedIn = true;
    s.achievements = {{"a", true}, {"b", false}};
    s.scores = {{"board", 42}};
    const auto back = DesktopGameService::ParseStored(DesktopGameService::WriteStored(s));
    EXPECT_TRUE(back.signedIn);
    EXPECT_EQ(back.achievements, s.achievements);
    EXPECT_EQ(back.scores, s.scores);
    LogCapture cap;
    // Here signedIn is a number, achievements is an array and the score for x is text. Values of
    // the wrong type are passed over, leaving the defaults, and parsing still returns.
    const auto junk = DesktopGameService::ParseStored(R"({"signedIn": 1, "achievements": [1], "scores": {"x": "y", "": 3}})");
    EXPECT_FALSE(junk.signedIn);
    EXPECT_TRUE(junk.achievements.empty());
    EXPECT_TRUE(junk.scores.empty());
}

}  // namespace

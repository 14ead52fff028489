/*
 * Drives GameServiceClient for sign-in, achievements and leaderboards. Waking configures and
 * activates the client; Initialize then starts the automatic sign-in and builds the category table
 * that leaderboard lookups need. A finished sign-in, whatever its result, loads the achievements
 * if some are configured, and OnAchievementsLoaded builds the list without which UpdateAchievement
 * does nothing. The result is also stored in Options, where the next Initialize reads whether to
 * sign in by itself.
 */
#include "framework/services/platform_service.h"

#include "framework/core/log.h"
#include "framework/core/options.h"
#include "framework/platform/ascii.h"
#include "framework/platform/device.h"
#include "framework/services/service_ui.h"

namespace Kestu {

using Sys::GameServiceClient;

namespace {
bool IsIos() { return Sys::Device::Platform() == Sys::RuntimePlatform::IPhonePlayer; }

}  // namespace

// iOS takes its own id; every other platform, the desktop included, takes the Android one.
const std::string& PlatformService::Achievement::Id() const { return IsIos() ? m_iosId : m_androidId; }
const std::string& PlatformService::Leaderboard::Id() const { return IsIos() ? m_iosId : m_googleId; }

void PlatformService::ConfigureClient() {
    GameServiceClient& client = GameServiceClient::Current();
    client.Configure(true, false, false);
    client.Activate();
}

void PlatformService::OnAwakeSingleton() {
    SystemBehaviour::OnAwakeSingleton();
    Log::Trace("Initialize game service");
    ConfigureClient();
}

bool PlatformService::IsSignedIn() const { return GameServiceClient::Current().IsAuthenticated(); }

// The callback gets true at once, while authentication may still be running, so true does not mean
// signed in; IsSignedIn tells that.
void PlatformService::Initialize(std::function<void(bool)> callback) {
    if (Options::AudoSignIn() && !IsSignedIn()) {
        // The answer can arrive after this object is gone, so the callback holds a Ref and checks
        // it before use; the option is stored either way.
        rt::Ref<PlatformService> self(this);
        GameServiceClient::Current().Authenticate([self](bool success) {
            GameServiceClient::Current().SetPopupGravityBottom();
            if (PlatformService* s = self.Get(); s && !s->m_achievements.empty()) s->LoadAchievements();
            Options::SetAudoSignIn(success);
        });
    }
    m_leaderBoardTable.clear();
    // Keys are lowercased so that lookups ignore ASCII case, and emplace keeps the first of two
    // categories that share a key. The values are indices, so m_leaderBoards must keep its order
    // afterwards.
    for (size_t i = 0; i < m_leaderBoards.size(); ++i) m_leaderBoardTable.emplace(Sys::LowerAscii(m_leaderBoards[i].m_category), i);
    if (callback) callback(true);
}

void PlatformService::SignIn(std::function<void(bool)> resultCallback) {
    if (IsSignedIn()) {
        // When already signed in, the result still comes later, at the end of the frame, and not
        // from inside this call.
        StartRoutine(SignedInAtEndOfFrame(std::move(resultCallback)));
        return;
    }
    rt::Ref<PlatformService> self(this);
    GameServiceClient::Current().AuthenticateAsked([self, resultCallback = std::move(resultCallback)](bool success) {
        if (PlatformService* s = self.Get(); s && !s->m_achievements.empty()) s->LoadAchievements();
        Options::SetAudoSignIn(success);
        if (resultCallback) resultCallback(success);
    });
}

rt::Routine PlatformService::SignedInAtEndOfFrame(std::function<void(bool)> resultCallback) {
    co_await rt::EndOfFrame{};
    if (!m_achievements.empty()) LoadAchievements();
    if (resultCallback) resultCallback(true);
}

// The option is cleared even when nobody is signed in, which keeps the next Initialize from
// signing in by itself.
void PlatformService::SignOut() {
    Options::SetAudoSignIn(false);
    if (IsSignedIn()) GameServiceClient::Current().SignOut();
}

void PlatformService::LoadAchievements() {
    rt::Ref<PlatformService> self(this);
    GameServiceClient::Current().LoadAchievements([self](const std::optional<std::vector<Sys::AchievementEntry>>& list) {
        if (PlatformService* s = self.Get()) s->OnAchievementsLoaded(list);
    });
}

void PlatformService::OnAchievementsLoaded(const std::optional<std::vector<Sys::AchievementEntry>>& list) {
    Log::Trace("Load achievements.");
    // Built once, even when the service returned no list, so that milestones can still be reported
    // after a failed load. The pointers lead into m_achievements, which must not grow or be
    // reordered from here on.
    if (!m_achievementsDict) {
        m_achievementsDict.emplace();
        for (Achievement& a : m_achievements) m_achievementsDict->push_back(&a);
    }
    if (!list) return;
    for (const Sys::AchievementEntry& entry : *list) {
        if (entry.id.empty()) continue;
        Log::Trace("Achievement - ID: " + entry.id + ", Completed: " + (entry.completed ? "True" : "False"));
        for (Achievement* a : *m_achievementsDict)
            if (a->Id() == entry.id) a->IsCompleted = entry.completed;
    }
}

const PlatformService::Achievement* PlatformService::FindAchievement(std::string_view id) const {
    for (const Achievement& a : m_achievements)
        if (a.Id() == id) return &a;
    return nullptr;
}

void PlatformService::UpdateAchievement(int32_t points) {
    // Wherever a game service exists; the desktop's stand-in counts as one.
    Log::Trace("Update stars - " + std::to_string(points));
    if (!IsSignedIn() || !m_achievementsDict) {
        Log::Trace("Not initialized achievements system.");
        return;
    }
    // Completed entries are passed over and the first open one ends the loop, reached or not,
    // which is why the goals must rise. With goals 10, 20 and 30 all open and 25 points, the first
    // call unlocks 10, the second 20, and the third stops at 30.
    for (Achievement* a : *m_achievementsDict) {
        if (a->IsCompleted) continue;
        if (points >= a->m_goalPoint) {
            Log::Trace("Update stars - id: " + a->Id());
            GameServiceClient::Current().ReportProgress(a->Id(), 100.0, nullptr);
            a->IsCompleted = true;
        }
        return;
    }
}

const PlatformService::Leaderboard* PlatformService::GetLeaderboard(std::string_view id) const {
    const auto it = m_leaderBoardTable.find(Sys::LowerAscii(id));
    return it == m_leaderBoardTable.end() ? nullptr : &m_leaderBoards[it->second];
}

// A score is dropped, not queued, when nobody is signed in or the category is unknown.
void PlatformService::ReportLeaderboard(std::string_view id, int64_t score) {
    if (!IsSignedIn()) return;
    const Leaderboard* board = GetLeaderboard(id);
    if (!board) return;
    Log::Trace("Report score - id: " + std::string(id) + ", score: " + std::to_string(score));
    GameServiceClient::Current().ReportScore(score, board->Id(), nullptr);
}

void PlatformService::OpenAfterSignIn(void (GameServiceClient::*show)()) {
    if (IsSignedIn()) {
        (GameServiceClient::Current().*show)();
        return;
    }
    ServiceUI::ShowIndicator();
    SignIn([show](bool success) {
        ServiceUI::HideIndicator();
        if (success) (GameServiceClient::Current().*show)();
    });
}

void PlatformService::OpenAchievements() { OpenAfterSignIn(&GameServiceClient::ShowAchievementsUI); }
void PlatformService::OpenLeaderboards() { OpenAfterSignIn(&GameServiceClient::ShowLeaderboardUI); }

}  // namespace Kestu

// IsCompleted is left out: it is run-time state, set from the service's list and by
// UpdateAchievement.
RT_REGISTER_TYPE(Kestu::PlatformService::Achievement, "Kestu.PlatformService.Achievement") {
    using A = Kestu::PlatformService::Achievement;
    type.Field("m_name", &A::m_name);
    type.Field("m_goalPoint", &A::m_goalPoint);
    type.Field("m_iosId", &A::m_iosId);
    type.Field("m_androidId", &A::m_androidId);
}
RT_REGISTER_TYPE(Kestu::PlatformService::Leaderboard, "Kestu.PlatformService.Leaderboard") {
    using L = Kestu::PlatformService::Leaderboard;
    type.Field("m_category", &L::m_category);
    type.Field("m_googleId", &L::m_googleId);
    type.Field("m_iosId", &L::m_iosId);
}
RT_REGISTER_TYPE(Kestu::PlatformService, "Kestu.PlatformService") {
    type.Field("m_achievements", &Kestu::PlatformService::m_achievements);
    type.Field("m_leaderBoards", &Kestu::PlatformService::m_leaderBoards);
}

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestu::Sys {

// One of the player's achievements as the service reports it.
struct AchievementEntry {
    std::string id;
    bool completed = false;
};

// The platform's game-service client: sign-in, achievements, leaderboards and their screens.
// Answers come on the main thread. The client installed by default has no service behind it: the
// player stays signed out and every sign-in answers false; the desktop installs a local stand-in.
class GameServiceClient {
public:
    virtual ~GameServiceClient() = default;

    static GameServiceClient& Current();
    static void Install(std::unique_ptr<GameServiceClient> client);

    virtual void Configure(bool requestServerAuthCode, bool forceRefresh, bool debugLog) {}
    virtual void Activate() {}

    virtual bool IsAuthenticated() const { return false; }
    virtual void Authenticate(std::function<void(bool)> callback) {
        if (callback) callback(false);
    }
    // A sign-in the player asked for: the service may show its own sheet.
    virtual void AuthenticateAsked(std::function<void(bool)> callback) { Authenticate(std::move(callback)); }
    virtual void SignOut() {}
    virtual void SetPopupGravityBottom() {}

    // Answers the player's achievements, or none when they could not be read.
    virtual void LoadAchievements(std::function<void(std::optional<std::vector<AchievementEntry>>)> callback) {
        if (callback) callback(std::nullopt);
    }
    virtual void ReportProgress(std::string_view id, double percent, std::function<void(bool)> callback) {}
    virtual void ReportScore(int64_t score, std::string_view boardId, std::function<void(bool)> callback) {}
    virtual void ShowAchievementsUI() {}
    virtual void ShowLeaderboardUI() {}
};

}  // namespace Kestu::Sys

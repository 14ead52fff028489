#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/generic/system_behaviour.h"
#include "framework/platform/game_service_client.h"
#include "runtime/core/routine.h"
#include "runtime/template/type_registry.h"

namespace Kestu {

// The platform's game service: automatic sign-in unless the player opted out, a local copy of
// which configured achievements are unlocked, level-milestone unlocks, leaderboard scores, and the
// service's own screens.
class PlatformService : public Generic::SystemBehaviour<PlatformService> {
public:
    RT_COMPONENT(PlatformService);
    static constexpr std::string_view ClassName() { return "Kestu.PlatformService"; }

    struct Achievement {
        std::string m_name;
        int32_t m_goalPoint = 0;
        std::string m_iosId;
        std::string m_androidId;
        bool IsCompleted = false;
        const std::string& Id() const;
    };

    struct Leaderboard {
        std::string m_category;
        std::string m_googleId;
        std::string m_iosId;
        const std::string& Id() const;
    };

    // Configured in order of increasing goal.
    std::vector<Achievement> m_achievements;
    std::vector<Leaderboard> m_leaderBoards;

    void Initialize(std::function<void(bool)> callback) override;
    void SignIn(std::function<void(bool)> resultCallback);
    void SignOut();
    bool IsSignedIn() const;
    // One call unlocks at most the next achievement due.
    void UpdateAchievement(int32_t points);
    void ReportLeaderboard(std::string_view id, int64_t score);
    const Leaderboard* GetLeaderboard(std::string_view id) const;
    void OpenAchievements();
    void OpenLeaderboards();

    // The achievements by platform id once loaded (null before); configured order.
    const std::vector<Achievement*>* AchievementsDict() const { return m_achievementsDict ? &*m_achievementsDict : nullptr; }
    const Achievement* FindAchievement(std::string_view id) const;

    // The client's configuration and activation; the intro scene repeats it after its start-up.
    static void ConfigureClient();

protected:
    void OnAwakeSingleton() override;

private:
    void LoadAchievements();
    void OnAchievementsLoaded(const std::optional<std::vector<Sys::AchievementEntry>>& list);
    rt::Routine SignedInAtEndOfFrame(std::function<void(bool)> resultCallback);
    void OpenAfterSignIn(void (Sys::GameServiceClient::*show)());

    // Kept in configured order; the ids are looked up by a linear pass (a handful of entries).
    std::optional<std::vector<Achievement*>> m_achievementsDict;
    std::map<std::string, size_t, std::less<>> m_leaderBoardTable;
};

}  // namespace Kestu

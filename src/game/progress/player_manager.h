#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/level.h"
#include "game/progress/player.h"

namespace Kestu::Table {
class Reward;
}

namespace Combyx {

// Owns the one live player record, loads it from and saves it to the settings store, and offers
// every operation that reads or changes progress. None of the changing operations saves.
class PlayerManager {
public:
    static constexpr const char* FILE_NAME = "lumpet.player";
    // Where an unreadable stored record is kept before it is replaced (then ".2", ".3", ...).
    static constexpr const char* UNREADABLE_KEY = "lumpet.player.unreadable";
    static constexpr int32_t NEW_PLAYER_HINT_POINTS = 10;

    static void Initialize();
    static bool IsValid() { return s_instance.has_value(); }
    static void CreateNewPlayer();
    static bool Load();
    static void Save();
    static void Clear();
    static void Prepare();

    // Until a record is loaded (or made), each operation below that needs it writes one Error
    // line and does nothing; reads answer 0, false or none.
    static int32_t HintPoints();
    static void AddHintPoints(int32_t amount);
    static bool ConsumeHintPoints(int32_t amount);
    // Game points become hint points; every other kind of reward is ignored.
    static void AddReward(const Kestu::Table::Reward& reward);

    static bool IsNewDailyCheck();
    static bool DailyCheck();
    static int32_t CheckedDay();

    static bool IsAssessmentComplete();
    static void SetIsAssessmentComplete(bool value);

    static int32_t LastLevel();
    static void ClearLevel(int32_t level, float playTime, int32_t rating);
    static std::optional<Level> GetLevelInfo(int32_t level);
    static float GetClearTime(int32_t level);

    static int32_t AvailableLevel() { return s_availableLevel; }
    static void SetAvailableLevel(int32_t level) { s_availableLevel = level; }
    static bool IsNoAds() { return s_isNoAds; }
    static void SetIsNoAds(bool value) { s_isNoAds = value; }

    // The live record, for tools and tests; nullptr before the first load.
    static const Player* Record() { return s_instance ? &*s_instance : nullptr; }

private:
    // The live record, or null after an Error line naming the operation.
    static Player* Live(const char* operation);
    // Stores `text` under the first free unreadable key and answers the key.
    static std::string KeepUnreadable(const std::string& text);

    static inline std::optional<Player> s_instance;
    static inline int32_t s_availableLevel = 0;
    static inline bool s_isNoAds = false;
};

}  // namespace Combyx

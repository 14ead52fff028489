#include "game/progress/player_manager.h"

#include "framework/core/log.h"
#include "framework/tables/reward.h"
#include "game/flow/event_defines.h"
#include "game/progress/player_serializer.h"
#include "runtime/core/date_time.h"
#include "runtime/core/messenger.h"
#include "runtime/storage/settings_store.h"

namespace Combyx {

using Kestu::Log;

void PlayerManager::Initialize() { s_instance.reset(); }

void PlayerManager::CreateNewPlayer() {
    Player player;
    player.m_hintPoints = NEW_PLAYER_HINT_POINTS;
    player.Initialize();
    s_instance = std::move(player);
}

bool PlayerManager::Load() {
    Log::Info("LOAD PLAYER");
    auto& store = rt::SettingsStore::Current();
    const std::string text = store.GetString(FILE_NAME);
    if (text.empty()) {
        CreateNewPlayer();
        Save();
    } else {
        std::string error;
        if (auto player = PlayerSerializer::FromBase64(text, error)) {
            s_instance = std::move(*player);
            s_instance->Initialize();
        } else {
            Log::Error("Cannot read the stored player record: " + error);
            KeepUnreadable(text);
            CreateNewPlayer();
            Save();
        }
    }
    Prepare();
    return true;
}

// An unreadable record is still the player's progress: keep it where a later version or the save
// tool can look at it, and never over an earlier one.
void PlayerManager::KeepUnreadable(const std::string& text) {
    auto& store = rt::SettingsStore::Current();
    std::string key = UNREADABLE_KEY;
    for (int n = 2; store.HasKey(key); ++n) key = std::string(UNREADABLE_KEY) + "." + std::to_string(n);
    store.SetString(key, text);
    Log::Warning("Kept the unreadable player record under \"" + key + "\"");
}

void PlayerManager::Save() {
    Log::Info("SAVE PLAYER");
    if (!s_instance) {
        Log::Error("SAVE PLAYER without a live record");
        return;
    }
    auto& store = rt::SettingsStore::Current();
    store.SetString(FILE_NAME, PlayerSerializer::ToBase64(*s_instance));
    store.Save();
}

void PlayerManager::Clear() {
    rt::SettingsStore::Current().DeleteKey(FILE_NAME);
    s_instance.reset();
}

void PlayerManager::Prepare() {
    if (s_availableLevel == 0) s_availableLevel = LastLevel();
}

void PlayerManager::AddHintPoints(int32_t amount) {
    s_instance->m_hintPoints += amount;
    rt::Messenger::Broadcast(EventDefines::UPDATE_ASSETS);
}

void PlayerManager::AddReward(const Kestu::Table::Reward& reward) {
    if (reward.m_type == Kestu::Table::RewardType::GamePoint) AddHintPoints(reward.m_count);
}

bool PlayerManager::ConsumeHintPoints(int32_t amount) {
    if (s_instance->m_hintPoints < amount) return false;
    s_instance->m_hintPoints -= amount;
    rt::Messenger::Broadcast(EventDefines::UPDATE_ASSETS);
    return true;
}

bool PlayerManager::IsNewDailyCheck() { return s_instance->m_latestCheckDay != rt::Clock::Now().Day(); }

bool PlayerManager::DailyCheck() {
    const int32_t today = rt::Clock::Now().Day();
    if (today == s_instance->m_latestCheckDay) return false;
    Log::Trace("Daily check - b: " + std::to_string(s_instance->m_latestCheckDay) + ", n: " + std::to_string(today));
    s_instance->m_latestCheckDay = today;
    ++s_instance->m_checkedDays;
    return true;
}

int32_t PlayerManager::LastLevel() {
    if (!s_instance || !s_instance->m_levelRecords || s_instance->m_levelRecords->Empty()) return 0;
    return s_instance->m_levelRecords->Back().m_level;
}

void PlayerManager::ClearLevel(int32_t level, float playTime, int32_t rating) {
    if (level <= 0) return;
    LevelList& levels = *s_instance->m_levelRecords;
    while (levels.Count() < level) levels.Add(Level(levels.Count() + 1));
    Level& entry = levels[level - 1];
    if (entry.m_playTime <= 0.0f || playTime < entry.m_playTime) entry.m_playTime = playTime;
    if (entry.m_rating < rating) entry.m_rating = rating;
    s_availableLevel = level;
}

std::optional<Level> PlayerManager::GetLevelInfo(int32_t level) {
    const LevelList& levels = *s_instance->m_levelRecords;
    if (level <= 0 || level > levels.Count()) return std::nullopt;
    return levels[level - 1];
}

float PlayerManager::GetClearTime(int32_t level) {
    auto info = GetLevelInfo(level);
    return info ? info->m_playTime : 0.0f;
}

}  // namespace Combyx

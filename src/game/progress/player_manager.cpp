/*
 * Holds the one live player record in s_instance and does the loading, saving and changing of it.
 * Load has to come first: until then Live logs each request, and the getters answer zero, false or
 * nothing. Changes to points, daily checks and levels stay in memory until Save is called. Level
 * results sit in the list by number, with level n at index n - 1.
 */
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

// Forgets the live record without touching the stored text, which Load can read again.
void PlayerManager::Initialize() { s_instance.reset(); }

// The pointer leads into s_instance, so it must not be kept across Initialize, Load or Clear.
Player* PlayerManager::Live(const char* operation) {
    if (s_instance) return &*s_instance;
    Log::Error(std::string("PlayerManager.") + operation + " before the player record is loaded; ignored");
    return nullptr;
}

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
        std::string error, repaired;
        if (auto player = PlayerSerializer::FromBase64(text, error, &repaired)) {
            s_instance = std::move(*player);
            s_instance->Initialize();
            // The progress is kept; the original text too, for whoever wants to look at it.
            if (!repaired.empty())
                Log::Warning("Put the stored level list in order (" + repaired + " entries); kept the original under \"" +
                             KeepUnreadable(text) + "\"");
        } else {
            Log::Error("Cannot read the stored player record: " + error);
            Log::Warning("Kept the unreadable player record under \"" + KeepUnreadable(text) + "\"");
            CreateNewPlayer();
            // This overwrites the text under FILE_NAME, so the unreadable one has to be set aside
            // first, as the warning above does.
            Save();
        }
    }
    // Runs after each of the branches, since LastLevel needs a live record.
    Prepare();
    return true;
}

// An unreadable record is still the player's progress: keep it where a later version or the save
// tool can look at it, and never over an earlier one.
std::string PlayerManager::KeepUnreadable(const std::string& text) {
    auto& store = rt::SettingsStore::Current();
    std::string key = UNREADABLE_KEY;
    // Takes the first free key: the plain one, then the same with ".2", ".3" and so on.
    for (int n = 2; store.HasKey(key); ++n) key = std::string(UNREADABLE_KEY) + "." + std::to_string(n);
    store.SetString(key, text);
    return key;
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
    // Zero counts as not set, so a level already chosen survives another Load.
    if (s_availableLevel == 0) s_availableLevel = LastLevel();
}

int32_t PlayerManager::HintPoints() {
    const Player* p = Live("HintPoints");
    return p ? p->m_hintPoints : 0;
}

void PlayerManager::AddHintPoints(int32_t amount) {
    Player* p = Live("AddHintPoints");
    if (!p) return;
    p->m_hintPoints += amount;
    // Sent after the change, so that listeners read the new amount.
    rt::Messenger::Broadcast(EventDefines::UPDATE_ASSETS);
}

void PlayerManager::AddReward(const Kestu::Table::Reward& reward) {
    if (reward.m_type == Kestu::Table::RewardType::GamePoint) AddHintPoints(reward.m_count);
}

bool PlayerManager::ConsumeHintPoints(int32_t amount) {
    Player* p = Live("ConsumeHintPoints");
    // All or nothing: with 3 points, a request for 5 returns false, takes nothing and sends no
    // event.
    if (!p || p->m_hintPoints < amount) return false;
    p->m_hintPoints -= amount;
    rt::Messenger::Broadcast(EventDefines::UPDATE_ASSETS);
    return true;
}

bool PlayerManager::IsNewDailyCheck() {
    const Player* p = Live("IsNewDailyCheck");
    return p && p->m_latestCheckDay != rt::Clock::Now().Day();
}

bool PlayerManager::DailyCheck() {
    Player* p = Live("DailyCheck");
    if (!p) return false;
    const int32_t today = rt::Clock::Now().Day();
    // Tests only for a different day, not a later one, so a clock set back also counts. A second
    // call on the same day changes nothing.
    if (today == p->m_latestCheckDay) return false;
    Log::Trace("Daily check - b: " + std::to_string(p->m_latestCheckDay) + ", n: " + std::to_string(today));
    p->m_latestCheckDay = today;
    ++p->m_checkedDays;
    return true;
}

int32_t PlayerManager::CheckedDay() {
    const Player* p = Live("CheckedDay");
    // Starts over every seven checks: 6 stays 6, 7 gives 0 and 9 gives 2.
    return p ? p->m_checkedDays % 7 : 0;
}

bool PlayerManager::IsAssessmentComplete() {
    const Player* p = Live("IsAssessmentComplete");
    return p && p->m_isAssessment;
}

void PlayerManager::SetIsAssessmentComplete(bool value) {
    if (Player* p = Live("SetIsAssessmentComplete")) p->m_isAssessment = value;
}

int32_t PlayerManager::LastLevel() {
    const Player* p = Live("LastLevel");
    if (!p || !p->m_levelRecords || p->m_levelRecords->Empty()) return 0;
    return p->m_levelRecords->Back().m_level;
}

void PlayerManager::ClearLevel(int32_t level, float playTime, int32_t rating) {
    Player* p = Live("ClearLevel");
    if (!p || level <= 0) return;
    if (!p->m_levelRecords) p->m_levelRecords.emplace();
    // Missing entries are added up to the requested level. Clearing level 4 with two entries adds
    // levels 3 and 4, and level 3 keeps time 0 and rating 0.
    LevelList& levels = *p->m_levelRecords;
    while (levels.Count() < level) levels.Add(Level(levels.Count() + 1));
    Level& entry = levels[level - 1];
    // A time of 0 means none recorded, so the first one is taken as it is. Time and rating improve
    // separately: 40 seconds rated 2, then 30 seconds rated 1, leaves 30 and 2.
    if (entry.m_playTime <= 0.0f || playTime < entry.m_playTime) entry.m_playTime = playTime;
    if (entry.m_rating < rating) entry.m_rating = rating;
    s_availableLevel = level;
}

std::optional<Level> PlayerManager::GetLevelInfo(int32_t level) {
    const Player* p = Live("GetLevelInfo");
    if (!p || !p->m_levelRecords) return std::nullopt;
    const LevelList& levels = *p->m_levelRecords;
    if (level <= 0 || level > levels.Count()) return std::nullopt;
    return levels[level - 1];
}

float PlayerManager::GetClearTime(int32_t level) {
    // Checked here first, so that the log names this call and GetLevelInfo does not log a second
    // error.
    if (!Live("GetClearTime")) return 0.0f;
    auto info = GetLevelInfo(level);
    return info ? info->m_playTime : 0.0f;
}

}  // namespace Combyx

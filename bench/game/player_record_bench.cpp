#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/core/log.h"
#include "game/progress/player_manager.h"
#include "runtime/storage/settings_store.h"

namespace {

// A player who has cleared 300 levels, stored in a real settings file.
class RecordOf300Levels {
public:
    RecordOf300Levels() {
        std::string pattern = (std::filesystem::temp_directory_path() / "record-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_dir = pattern;
        m_previous = rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(m_dir / "settings.db"));
        Kestu::Log::SetLevel(Kestu::Log::Level::Warn);
        Combyx::PlayerManager::CreateNewPlayer();
        for (int level = 1; level <= 300; ++level) Combyx::PlayerManager::ClearLevel(level, 20.0f + level * 0.25f, level % 3);
        Combyx::PlayerManager::Save();
    }
    ~RecordOf300Levels() {
        Combyx::PlayerManager::Initialize();
        rt::SettingsStore::SetCurrent(std::move(m_previous));
        Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<rt::SettingsStore> m_previous;
};

// Serialize, encode, store and write the settings file (one level's time changes every round).
void BM_PlayerSave300Levels(benchmark::State& state) {
    RecordOf300Levels record;
    int round = 0;
    for (auto _ : state) {
        Combyx::PlayerManager::ClearLevel(150, 10.0f - static_cast<float>(++round) * 1e-5f, 2);
        Combyx::PlayerManager::Save();
    }
}
BENCHMARK(BM_PlayerSave300Levels)->Unit(benchmark::kMicrosecond);

// Read the stored text, decode and deserialize it into the live record.
void BM_PlayerLoad300Levels(benchmark::State& state) {
    RecordOf300Levels record;
    for (auto _ : state) {
        Combyx::PlayerManager::Initialize();
        benchmark::DoNotOptimize(Combyx::PlayerManager::Load());
    }
}
BENCHMARK(BM_PlayerLoad300Levels)->Unit(benchmark::kMicrosecond);

}  // namespace

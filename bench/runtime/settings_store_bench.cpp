/*
 * Times repeated saves to a settings database in a fresh temporary folder, which is removed at the
 * end.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/storage/settings_store.h"

namespace {

// A save that rewrites 100 keys (half integers, half short texts) in one transaction.
void BM_SettingsSave100Keys(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real folder's path.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        auto store = rt::SettingsStore::Open(std::filesystem::path(pattern) / "settings.db");
        int round = 0;
        for (auto _ : state) {
            // A new round number gives every key a different value from the pass before, so no
            // save repeats the last one's data.
            ++round;
            for (int k = 0; k < 50; ++k) {
                store->SetInt("bench.int." + std::to_string(k), round);
                store->SetString("bench.text." + std::to_string(k), "value " + std::to_string(round));
            }
            benchmark::DoNotOptimize(store->Save());
        }
    }
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_SettingsSave100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

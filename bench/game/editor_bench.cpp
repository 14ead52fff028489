// The editor's hot paths: a click with its piece rebuilds, saving a level, checking one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/level_data.h"
#include "game/editor/edit_board.h"
#include "game/editor/edit_model.h"
#include "game/editor/edit_tile.h"
#include "game/editor/level_check.h"
#include "game/editor/level_saver.h"
#include "runtime/core/engine.h"
#include "runtime/ui/sprite_assets.h"

namespace {

std::string ShippedLevel(int level) {
    std::ifstream in(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources/" +
                     Combyx::LevelData::GetResourcePathName(level) + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct EditSetup {
    rt::Engine engine;
    Combyx::EditBoard* board;
    explicit EditSetup(const std::string& level) {
        Kestu::Log::SetLevel(Kestu::Log::Level::Error);
        Kestu::ObjectPoolManager::CreateInstance();
        rt::SpriteAssets::InstallTemplateLoader();
        board = Combyx::EditBoard::Instantiate();
        board->Prepare();
        board->LoadImpl(Combyx::LevelData::Parse(level));
        engine.Step(1.0f / 60.0f);
    }
    ~EditSetup() { Kestu::Log::SetLevel(Kestu::Log::Level::Trace); }
};

// Level 270 (the largest shipped one) on the board; each click empties or refills a cell of one of
// its pieces, so every iteration removes and rebuilds that piece (and piece 0) in the palette.
void BM_EditClickAndRebuild(benchmark::State& state) {
    EditSetup s(ShippedLevel(270));
    Combyx::EditTile* tile = s.board->EditTileAt({4, 3});
    s.board->SetPieceType(tile->Id());
    for (auto _ : state) s.board->OnClickTile(tile);
    state.counters["pieces"] = static_cast<double>(s.board->Pieces().size());
}
BENCHMARK(BM_EditClickAndRebuild)->Unit(benchmark::kMicrosecond);

// The same click on the model alone.
void BM_EditModelClick(benchmark::State& state) {
    auto level = Combyx::LevelData::Parse(ShippedLevel(270));
    level->Initialize();
    Combyx::EditModel model;
    model.Load(*level);
    const int32_t id = model.At({4, 3}).id;
    for (auto _ : state) benchmark::DoNotOptimize(model.Click({4, 3}, Combyx::EditModel::Mode::Piece, id, 0));
}
BENCHMARK(BM_EditModelClick);

}  // namespace

namespace {

// Saving level 270 as the editor does: the level file's text, then the atomic write (temporary
// file, sync, rename, folder sync) into a temporary folder.
void BM_EditSave(benchmark::State& state) {
    Kestu::Log::SetLevel(Kestu::Log::Level::Error);
    auto level = Combyx::LevelData::Parse(ShippedLevel(270));
    level->Initialize();
    Combyx::EditModel model;
    model.Load(*level);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "combyx-edit-bench";
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        const auto r = Combyx::LevelSaver::SaveTo(model, dir / "level_0270.json");
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
    std::filesystem::remove_all(dir);
    Kestu::Log::SetLevel(Kestu::Log::Level::Trace);
}
BENCHMARK(BM_EditSave)->Unit(benchmark::kMicrosecond);

// The editor's check of every shipped level in turn (faults, the count up to the limit, the
// placements), on the calling thread: the mean is per level, the slowest is a counter.
void BM_EditCheckShippedLevels(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int level = 1; level <= 270; ++level) texts.push_back(ShippedLevel(level));
    texts.push_back(ShippedLevel(9000));
    texts.push_back(ShippedLevel(9001));
    double slowest = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Combyx::LevelCheck::Run(text, "bench", Combyx::LevelChecker::Rules{}));
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
    state.counters["slowest_ms"] = slowest;
    state.counters["per_level_ms"] = benchmark::Counter(static_cast<double>(state.iterations() * texts.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditCheckShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

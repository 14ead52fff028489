// The editor's hot paths: a click with its piece rebuilds, saving a level, checking one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/level_data.h"
#include "game/editor/edit_board.h"
#include "game/editor/edit_model.h"
#include "game/editor/edit_tile.h"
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

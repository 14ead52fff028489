// The board's hot paths: the fit test on every drag movement, and starting a level.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/log.h"
#include "framework/fx/object_pool_manager.h"
#include "game/board/level_data.h"
#include "game/board/piece.h"
#include "game/board/play_board.h"
#include "game/board/tile.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/template/templates.h"
#include "runtime/ui/sprite_assets.h"

namespace {

// `cells` cells of the 9 × 7 grid, column by column, shared out among `pieces` pieces.
std::string GridLevel(int cells, int pieces) {
    std::string cellData, pivotData;
    for (int i = 0; i < cells; ++i) {
        const int id = i * pieces / cells;
        cellData += (i ? ",\"" : "\"") + std::to_string(id) + ",1," + std::to_string(i / 7) + "," +
                    std::to_string(i % 7) + "\"";
    }
    for (int id = 0; id < pieces; ++id)
        pivotData += (id ? ",\"" : "\"") + std::to_string(id) + "," + std::to_string(id % 6 * 3) + "," +
                     std::to_string(id / 6 * 3) + "\"";
    return "{\"cellData\": [" + cellData + "], \"pivotData\": [" + pivotData + "]}";
}

struct BoardSetup {
    rt::Engine engine;
    Combyx::PlayBoard* board;
    explicit BoardSetup(const std::string& level) {
        Kestu::Log::SetLevel(Kestu::Log::Level::Error);
        Kestu::ObjectPoolManager::CreateInstance();
        rt::SpriteAssets::InstallTemplateLoader();
        board = Combyx::PlayBoard::Instantiate();
        board->Prepare();
        board->LoadImpl(Combyx::LevelData::Parse(level));
        for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);  // let the fly-in settle
    }
    ~BoardSetup() { Kestu::Log::SetLevel(Kestu::Log::Level::Trace); }
};

// A dragged piece held over the middle of a full 63-cell board, where it fits.
void BM_CheckMatch63(benchmark::State& state) {
    BoardSetup s(GridLevel(63, 12));
    Combyx::Piece* piece = s.board->OnBoardPieces()[5];
    const Combyx::Tile* slot = s.board->Slots().Find(piece->m_center);
    piece->transform().SetParent(s.board->m_dragRegion, true);
    piece->transform().SetLocalScale(glm::vec3(1.0f));
    piece->transform().SetPosition(slot->Position() + glm::vec3(0.05f, 0.05f, 0.0f));
    bool fit = false;
    for (auto _ : state) {
        fit = s.board->Combyx::Board::CheckMatchImpl(s.board->Slots(), piece);
        benchmark::DoNotOptimize(fit);
    }
    if (!fit) state.SkipWithError("the piece should fit");
}
BENCHMARK(BM_CheckMatch63);

// The same through the play board, which also moves the drag guides (pool out and back).
void BM_CheckMatch63WithGuides(benchmark::State& state) {
    BoardSetup s(GridLevel(63, 12));
    Combyx::Piece* piece = s.board->OnBoardPieces()[5];
    const Combyx::Tile* slot = s.board->Slots().Find(piece->m_center);
    piece->transform().SetParent(s.board->m_dragRegion, true);
    piece->transform().SetLocalScale(glm::vec3(1.0f));
    piece->transform().SetPosition(slot->Position() + glm::vec3(0.05f, 0.05f, 0.0f));
    for (auto _ : state) benchmark::DoNotOptimize(s.board->CheckMatch(piece));
}
BENCHMARK(BM_CheckMatch63WithGuides);

// Replaying a 50-cell, 12-piece level on a warm pool, as the game does it: the last attempt has
// settled (its fly-in is over) when the level is prepared and loaded again. Counts the scene
// objects that replaying made. With `settle` 0 the replays follow each other in one frame, every
// fly-in still running: the worst case, where each returned tile has tweens to kill.
void BM_PrepareAndLoad50x12(benchmark::State& state) {
    const bool settle = state.range(0) != 0;
    const std::string text = GridLevel(50, 12);
    BoardSetup s(text);
    const Combyx::LevelData parsed = *Combyx::LevelData::Parse(text);
    s.board->Prepare();
    s.board->LoadImpl(parsed);
    const size_t before = s.engine.ObjectCount();
    for (auto _ : state) {
        if (settle) {
            state.PauseTiming();
            for (int i = 0; i < 100; ++i) s.engine.Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
        s.board->Prepare();
        s.board->LoadImpl(parsed);
    }
    state.counters["new_objects"] = static_cast<double>(s.engine.ObjectCount() - before);
    state.counters["tiles"] = static_cast<double>(s.board->Tiles().size());
}
BENCHMARK(BM_PrepareAndLoad50x12)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

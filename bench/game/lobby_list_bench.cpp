// The lobby's level list on the shipped screen at 1080 × 1920: rebuilding the items of 270 levels
// and refilling the rows in sight, as every return to the lobby does (goal: under 2 ms). A redraw
// of the same screen is the yardstick in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/scene.h"
#include "framework/core/system_configure.h"
#include "framework/tables/table_manager.h"
#include "framework/ui/ui_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/stage_list.h"
#include "game/screens/ui_lobby.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/render/software_renderer.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_system.h"

namespace {

struct Lobby {
    rt::SoftwareRenderer renderer{{1080, 1920}};
    rt::Engine engine;
    Combyx::UILobby* lobby = nullptr;
    Lobby() {
        rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Screen::SetSize({1080, 1920});
        rt::UiSystem::Install(engine, &renderer);
        rt::GameObject::Create("Main Camera")->AddComponent<rt::SceneCamera>();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        auto* tables = rt::GameObject::Create("Tables")->AddComponent<Kestu::Table::TableManager>();
        tables->m_tables.emplace_back("Tables/TextTable", nullptr);
        tables->Initialize(nullptr);
        auto* configs = rt::GameObject::Create("Configs");
        configs->AddComponent<Kestu::Sys::SystemConfigure>();
        auto* contents = configs->AddComponent<Combyx::ContentsConfigure>();
        contents->m_maxLevel = 270;
        contents->m_groupInfos = {{1, 90, "level_group_1"}, {91, 180, "level_group_2"}, {181, 270, "level_group_3"}};
        Combyx::PlayerManager::CreateNewPlayer();
        for (int32_t level = 1; level <= 40; ++level) Combyx::PlayerManager::ClearLevel(level, 30, level % 3);
        Combyx::PlayerManager::DailyCheck();
        rt::Templates::Instantiate("Managers/UIManager");
        Kestu::Scene::InitializeSingleton();
        lobby = Kestu::UI::UIManager::Instance()->Open<Combyx::UILobby>("Lobby");
        for (int i = 0; i < 120; ++i) Step();  // art and fonts load, the first scroll happens
    }
    ~Lobby() {
        rt::UiSystem::Uninstall();
        rt::Screen::Reset();
        Combyx::PlayerManager::Initialize();
    }
    void Step() { engine.Step(1.0f / 60); }
};

void BM_LobbyListRebuild270(benchmark::State& state) {
    Lobby l;
    Combyx::StageListAdapter* adapter = l.lobby ? l.lobby->m_stageListAdapter : nullptr;
    if (!adapter) {
        state.SkipWithError("the lobby has no list");
        return;
    }
    for (auto _ : state) {
        adapter->UpdateList();
        l.lobby->ScrollToAvailableStage();
        benchmark::DoNotOptimize(adapter->Data().data());
    }
    state.counters["items"] = static_cast<double>(adapter->Data().size());
    state.counters["views"] = static_cast<double>(adapter->m_listView->VisibleViewCount());
    if (adapter->Data().size() != 34u) state.SkipWithError("wrong item count");
}
BENCHMARK(BM_LobbyListRebuild270)->Unit(benchmark::kMillisecond);

void BM_LobbyFullRedraw(benchmark::State& state) {
    Lobby l;
    for (auto _ : state) {
        rt::UiSystem::RequestRedraw();
        l.Step();
        benchmark::DoNotOptimize(l.renderer.Frame().Data());
    }
}
BENCHMARK(BM_LobbyFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

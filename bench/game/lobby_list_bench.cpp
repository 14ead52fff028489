// The lobby's level list: rebuilding the items of 270 levels and refilling the rows in sight, as
// the lobby does each time it shows again (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/scene.h"
#include "framework/ui/ui_manager.h"
#include "game/progress/contents_configure.h"
#include "game/progress/player_manager.h"
#include "game/screens/stage_list.h"
#include "game/screens/ui_lobby.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/recycling_list_view.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_system.h"

namespace {

void BM_LobbyListRebuildAndFill(benchmark::State& state) {
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
    rt::Engine engine;
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::Screen::SetSize({1080, 1920});
    // No renderer is passed, so the figure holds no drawing.
    rt::UiSystem::Install(engine, nullptr);
    rt::GameObject::Create("Main Camera")->AddComponent<rt::SceneCamera>();
    rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
    // Created inactive so that the level limit and the groups are filled in before the component
    // goes live with SetActive(true).
    auto* contentsObject = rt::GameObject::Create("Contents", nullptr, false);
    auto* contents = contentsObject->AddComponent<Combyx::ContentsConfigure>();
    contents->m_maxLevel = 270;
    // The ranges include both ends and join without a gap: 90 levels each, 1 to 270 in all.
    contents->m_groupInfos = {{1, 90, "level_group_1"}, {91, 180, "level_group_2"}, {181, 270, "level_group_3"}};
    contentsObject->SetActive(true);
    Combyx::PlayerManager::CreateNewPlayer();
    // Clearing 120 of the 270 levels ends inside the second group, so the list mixes cleared and
    // uncleared items. level % 3 spreads the last argument over 0, 1 and 2.
    for (int level = 1; level <= 120; ++level) Combyx::PlayerManager::ClearLevel(level, 20.0f, level % 3);
    rt::Templates::Instantiate("Managers/UIManager");
    Kestu::Scene::InitializeSingleton();
    auto* lobby = Kestu::UI::UIManager::Instance()->Open<Combyx::UILobby>("Lobby");
    // One second of frames lets the screen open and settle before timing.
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
    Combyx::StageListAdapter* adapter = lobby ? lobby->m_stageListAdapter : nullptr;
    if (!adapter) {
        state.SkipWithError("no lobby list");
        return;
    }
    // No engine step runs in the loop, so the time is that of UpdateList alone.
    for (auto _ : state) {
        adapter->UpdateList();
        benchmark::DoNotOptimize(adapter->Data().data());
    }
    state.counters["items"] = static_cast<double>(adapter->Data().size());
    if (auto* list = adapter->GetComponent<rt::RecyclingListView>()) state.counters["views_in_sight"] = list->VisibleViewCount();
    // The player record, the UI system and the screen size outlive this function, so they are put
    // back for the benchmarks that follow. The engine is a local and is still alive here.
    Combyx::PlayerManager::Initialize();
    rt::UiSystem::Uninstall();
    rt::Screen::Reset();
}
BENCHMARK(BM_LobbyListRebuildAndFill)->Unit(benchmark::kMillisecond);

}  // namespace

// Screens of the UI manager drawn by the software renderer at 1080 × 1920: a cached HUD closed
// and opened again with its first frame (goal: under 2 ms), a popup opened from its template with
// its first frame (goal: under 5 ms), and, as the yardstick in the same run, a full redraw of the
// same HUD.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/scene.h"
#include "framework/tables/table_manager.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_message.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/input/screen.h"
#include "runtime/render/software_renderer.h"
#include "runtime/template/templates.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/ui_system.h"

namespace {

using Kestu::UI::UIManager;

// The UI canvas with the gallery HUD open and settled.
struct Screens {
    rt::SoftwareRenderer renderer{{1080, 1920}};
    rt::Engine engine;
    Screens() {
        rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
        rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
        rt::Screen::SetSize({1080, 1920});
        rt::UiSystem::Install(engine, &renderer);
        rt::GameObject::Create("Main Camera")->AddComponent<rt::SceneCamera>();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        auto* tables = rt::GameObject::Create("Tables")->AddComponent<Kestu::Table::TableManager>();
        tables->m_tables.emplace_back("Tables/TextTable", nullptr);
        tables->Initialize(nullptr);
        rt::Templates::Instantiate("Managers/UIManager");
        Kestu::Scene::InitializeSingleton();
        UIManager::Instance()->Open("Gallery");
        for (int i = 0; i < 120; ++i) Step();  // art and fonts load, counters settle
    }
    ~Screens() {
        rt::UiSystem::Uninstall();
        rt::Screen::Reset();
    }
    void Step() { engine.Step(1.0f / 60); }
};

void BM_HudFullRedraw(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        rt::UiSystem::RequestRedraw();
        s.Step();
        benchmark::DoNotOptimize(s.renderer.Frame().Data());
    }
}
BENCHMARK(BM_HudFullRedraw)->Unit(benchmark::kMillisecond);

void BM_CachedHudReopenAndFirstFrame(benchmark::State& state) {
    Screens s;
    UIManager* ui = UIManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        ui->CurrentHud()->Close();
        s.Step();
        state.ResumeTiming();
        ui->Open("Gallery");
        s.Step();
        benchmark::DoNotOptimize(s.renderer.Frame().Data());
    }
}
BENCHMARK(BM_CachedHudReopenAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PopupFromTemplateAndFirstFrame(benchmark::State& state) {
    Screens s;
    for (auto _ : state) {
        Kestu::UI::UIMessage* m = UIManager::MessageBox("noti", "review_guide", nullptr, "yes", nullptr, "no");
        s.Step();
        benchmark::DoNotOptimize(s.renderer.Frame().Data());
        state.PauseTiming();
        m->m_usingCloseAnimation = false;
        m->Close();
        s.Step();  // destroyed at the end of the frame, the screen redrawn without it
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PopupFromTemplateAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The UI toolkit's hot paths: what lies under a point over 600 graphics (goal under 50 µs),
// laying out and building the draw list of 600 images and 40 labels after a change, and opening
// the gallery scene (goal under 5 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/paths.h"
#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/template/templates.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/rect_transform.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_system.h"

namespace {

// 600 images in 20 panels of 30 (a busy board and tray), and 40 labels.
struct Busy {
    rt::Engine engine;
    rt::GameObject* canvas;
    std::vector<rt::RectTransform*> panels;
    Busy() {
        rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
        rt::Screen::SetSize({1080, 1920});
        canvas = rt::GameObject::Create("Canvas");
        canvas->AddComponent<rt::Canvas>();
        rt::GameObject::Create("EventSystem")->AddComponent<rt::EventSystem>();
        for (int p = 0; p < 20; ++p) {
            rt::GameObject* panel = rt::GameObject::Create("Panel", &canvas->transform());
            auto* pr = panel->UseTransform<rt::RectTransform>();
            pr->SetSizeDelta({500, 180});
            pr->SetAnchoredPosition({(p % 2) * 520.0f - 260, (p / 2) * 190.0f - 860});
            panels.push_back(pr);
            for (int i = 0; i < 30; ++i) {
                rt::GameObject* tile = rt::GameObject::Create("Tile", &panel->transform());
                auto* r = tile->UseTransform<rt::RectTransform>();
                r->SetAnchors({(i % 10) / 10.0f, (i / 10) / 3.0f}, {(i % 10 + 1) / 10.0f, (i / 10 + 1) / 3.0f});
                r->SetSizeDelta({-4, -4});
                tile->AddComponent<rt::UiImage>()->SetColor(rt::Color::FromHex(0x3080F0 + i * 977));
            }
            for (int t = 0; t < 2; ++t) {
                rt::GameObject* label = rt::GameObject::Create("Label", &panel->transform());
                label->UseTransform<rt::RectTransform>()->SetSizeDelta({400, 48});
                auto* text = label->AddComponent<rt::Text>();
                text->SetText("Level " + std::to_string(p * 2 + t + 1) + " · Score 12,345");
                text->SetRaycastTarget(false);
            }
        }
        engine.Step(1.0f / 60);
    }
};

void BM_RaycastUnderPoint(benchmark::State& state) {
    Busy b;
    rt::EventSystem* es = rt::EventSystem::Current();
    std::vector<rt::RaycastResult> hits;
    float x = 100;
    for (auto _ : state) {
        es->RaycastAll({x, 900}, hits);
        benchmark::DoNotOptimize(hits.data());
        x = x > 1000 ? 100 : x + 37;
    }
    state.counters["graphics"] = double(b.canvas->GetComponent<rt::Canvas>()->GraphicCount());
}
BENCHMARK(BM_RaycastUnderPoint)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndDrawList(benchmark::State& state) {
    Busy b;
    rt::DrawList list({1080, 1920});
    float w = 500;
    for (auto _ : state) {
        // Every panel changes size, so every tile is laid out again.
        w = w == 500 ? 502 : 500;
        for (auto* p : b.panels) p->SetSizeDelta({w, 180});
        rt::UiSystem::BuildFrame(list, {1080, 1920});
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_DrawListUnchanged(benchmark::State& state) {
    Busy b;
    rt::DrawList list({1080, 1920});
    for (auto _ : state) {
        rt::UiSystem::BuildFrame(list, {1080, 1920});
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}
BENCHMARK(BM_DrawListUnchanged)->Unit(benchmark::kMicrosecond);

// The same screen with one panel of twenty hopping (moved by its transform alone), built into two
// lists in turn as the window's frames are: the canvas hands on all but that panel from the list
// before (BM_DrawListUnchanged draws everything, as a list of its own does).
void BM_DrawListOnePanelHops(benchmark::State& state) {
    Busy b;
    rt::DrawList lists[2] = {rt::DrawList({1080, 1920}), rt::DrawList({1080, 1920})};
    rt::Transform& panel = *b.panels.front();
    const glm::vec3 home = panel.LocalPosition();
    int k = 0;
    for (auto _ : state) {
        panel.SetLocalPosition(home + glm::vec3(0, float(k % 2) * 6, 0));
        rt::UiSystem::BuildFrame(lists[k % 2], {1080, 1920}, &lists[(k + 1) % 2]);
        benchmark::DoNotOptimize(lists[k % 2].Vertices().data());
        ++k;
    }
    state.counters["handed_on"] = double(b.canvas->GetComponent<rt::Canvas>()->LastHandedOn());
}
BENCHMARK(BM_DrawListOnePanelHops)->Unit(benchmark::kMicrosecond);

// Parsing the gallery's scene template, building its objects and their first frame.
void BM_OpenGalleryScene(benchmark::State& state) {
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::Engine engine;
    rt::UiSystem::Install(engine, nullptr);
    rt::Templates::RegisterScene(engine, "Gallery", "Scenes/Gallery");
    engine.LoadScene("Gallery");
    engine.Step(1.0f / 60);  // art and fonts load once
    for (auto _ : state) {
        engine.LoadScene("Gallery");
        engine.Step(1.0f / 60);
    }
    rt::UiSystem::Uninstall();
}
BENCHMARK(BM_OpenGalleryScene)->Unit(benchmark::kMicrosecond);

}  // namespace

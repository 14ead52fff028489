#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/renderer.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/sprite_renderer.h"

namespace rt {

namespace {
struct State {
    Engine* engine = nullptr;
    Renderer* renderer = nullptr;
    int hooks[3] = {0, 0, 0};
    DrawList list;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void UiSystem::Install(Engine& engine, Renderer* renderer) {
    Uninstall();
    SpriteAssets::InstallTemplateLoader();
    State& s = S();
    s.engine = &engine;
    s.renderer = renderer;
    s.hooks[0] = engine.AddHook(EnginePhase::Input, [] {
        if (Renderer* r = S().renderer) Screen::SetSize(r->OutputSize());
        Input::BeginFrame();
    });
    s.hooks[1] = engine.AddHook(EnginePhase::PointerEvents, [] {
        if (EventSystem* es = EventSystem::Current()) es->Process();
    });
    s.hooks[2] = engine.AddHook(EnginePhase::Draw, [] {
        // Fades move with the unscaled clock, also while the game is paused.
        Graphic::AdvanceFades(Time::UnscaledDeltaTime());
        if (Renderer* r = S().renderer) DrawFrame(*r);
    });
}

void UiSystem::Uninstall() {
    State& s = S();
    if (s.engine && Engine::Current() == s.engine)
        for (int id : s.hooks)
            if (id) s.engine->RemoveHook(id);
    s.engine = nullptr;
    s.renderer = nullptr;
    for (int& id : s.hooks) id = 0;
}

Renderer* UiSystem::CurrentRenderer() { return S().renderer; }

void UiSystem::BuildFrame(DrawList& list, glm::ivec2 frame) {
    list.Clear(frame);
    const auto canvases = Canvas::Ordered();
    const auto sprites = SpriteRenderer::Ordered();
    const Camera main = SceneCamera::MainCamera(frame);
    size_t ci = 0, si = 0;
    // Merge by sorting order; at equal order, canvases first.
    while (ci < canvases.size() || si < sprites.size()) {
        const bool canvasNext =
            si >= sprites.size() || (ci < canvases.size() && canvases[ci]->SortingOrder() <= sprites[si]->SortingOrder());
        if (canvasNext) {
            canvases[ci++]->Draw(list, frame);
        } else {
            list.SetCamera(main);
            sprites[si++]->Draw(list);
        }
    }
}

void UiSystem::DrawFrame(Renderer& renderer) {
    State& s = S();
    const glm::ivec2 frame = renderer.OutputSize();
    BuildFrame(s.list, frame);
    const SceneCamera* cam = SceneCamera::Main();
    renderer.BeginFrame(cam ? cam->BackgroundColor() : Color::FromHex(0xF4F1EA));
    renderer.Submit(s.list);
    if (FrameCapture::Pending()) FrameCapture::Serve(renderer);
    renderer.EndFrame();
}

}  // namespace rt

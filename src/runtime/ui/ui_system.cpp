#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/particles/particle_system.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/renderer.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/scene_camera.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/sprite_renderer.h"
#include "runtime/ui/sprite_texture_cache.h"

namespace rt {

namespace {
struct State {
    Engine* engine = nullptr;
    Renderer* renderer = nullptr;
    int hooks[3] = {0, 0, 0};
    DrawList list;
    // What the last presented frame was made of: an identical frame is not drawn again, so an
    // idle screen costs almost nothing on a CPU-drawn desktop.
    std::vector<Vertex> lastVertices;
    std::vector<uint32_t> lastIndices;
    struct CommandKey {
        uint64_t texture;
        uint32_t revision;
        RectInt clip;
        uint32_t first, count;
        bool operator==(const CommandKey&) const = default;
    };
    std::vector<CommandKey> lastCommands, commands;
    glm::ivec2 lastFrame{0, 0};
    Color lastBackground{};
    bool redraw = true;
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
    s.redraw = true;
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
    SpriteTextureCache::BeginFrame();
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
    list.SetCamera(main);
    ParticleSystem::DrawAll(list);
}

void UiSystem::RequestRedraw() { S().redraw = true; }

namespace {
bool SameAsLastFrame(glm::ivec2 frame, const Color& background) {
    State& s = S();
    s.commands.clear();
    for (const DrawCommand& c : s.list.Commands())
        s.commands.push_back({c.texture ? c.texture->Id() : 0, c.texture ? c.texture->Revision() : 0, c.clip,
                              c.firstIndex, c.indexCount});
    const auto v = s.list.Vertices();
    const auto i = s.list.Indices();
    const bool same = !s.redraw && frame == s.lastFrame && background == s.lastBackground &&
                      s.commands == s.lastCommands && v.size() == s.lastVertices.size() &&
                      i.size() == s.lastIndices.size() &&
                      std::memcmp(v.data(), s.lastVertices.data(), v.size_bytes()) == 0 &&
                      std::memcmp(i.data(), s.lastIndices.data(), i.size_bytes()) == 0;
    if (!same) {
        s.lastVertices.assign(v.begin(), v.end());
        s.lastIndices.assign(i.begin(), i.end());
        std::swap(s.lastCommands, s.commands);
        s.lastFrame = frame;
        s.lastBackground = background;
        s.redraw = false;
    }
    return same;
}
}  // namespace

void UiSystem::DrawFrame(Renderer& renderer) {
    State& s = S();
    const glm::ivec2 frame = renderer.OutputSize();
    BuildFrame(s.list, frame);
    const SceneCamera* cam = SceneCamera::Main();
    const Color background = cam ? cam->BackgroundColor() : Color::FromHex(0xF4F1EA);
    if (SameAsLastFrame(frame, background) && !FrameCapture::Pending()) return;
    renderer.BeginFrame(background);
    renderer.Submit(s.list);
    if (FrameCapture::Pending()) FrameCapture::Serve(renderer);
    renderer.EndFrame();
}

}  // namespace rt

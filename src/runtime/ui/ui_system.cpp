#include "runtime/ui/ui_system.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "runtime/core/engine.h"
#include "runtime/core/time.h"
#include "runtime/core/wake.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/particles/particle_system.h"
#include "runtime/render/damage_tracker.h"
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
// A change within this share of the frame (1 / kGentleShare) is a small one.
constexpr long long kGentleShare = 32;

struct State {
    Engine* engine = nullptr;
    Renderer* renderer = nullptr;
    int hooks[3] = {0, 0, 0};
    // Frames are built into these in turn, so the one before is still there to hand on from.
    DrawList lists[2];
    int current = 0;
    // What changed since the frame presented last: only that is drawn again, and an unchanged
    // frame not at all, so a still screen costs almost nothing on a CPU-drawn desktop.
    DamageTracker damage;
    Renderer* lastRenderer = nullptr;
    uint64_t lastStamp = 0;
    bool redraw = true;
    bool onDemand = false;
    bool inPlace = false;
    std::vector<std::pair<size_t, size_t>> changed;  // items a frame patched in place drew again
    bool smallChange = false;  // the last change drawn covered a small part of the frame
    double buildSeconds = 0;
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
    s.onDemand = false;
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
        Renderer* r = S().renderer;
        if (!r) return;
        if (!S().onDemand || FrameCapture::Pending()) {
            DrawFrame(*r);
            return;
        }
        // Not drawn, but laid out as a drawn frame would be, so touches land where they would.
        for (Canvas* canvas : Canvas::Ordered()) canvas->Refresh(r->OutputSize());
    });
}

void UiSystem::SetDrawOnDemand(bool onDemand) { S().onDemand = onDemand; }

void UiSystem::SetRenderer(Renderer* renderer) {
    S().renderer = renderer;
    S().redraw = true;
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

void UiSystem::BuildFrame(DrawList& list, glm::ivec2 frame, const DrawList* previous) {
    // Emptied first: what it held two frames ago no longer keeps rasters from being dropped.
    list.Clear(frame);
    SpriteTextureCache::BeginFrame();
    const auto canvases = Canvas::Ordered();
    const auto sprites = SpriteRenderer::Ordered();
    const Camera main = SceneCamera::MainCamera(frame);
    size_t ci = 0, si = 0;
    // Merge by sorting order; at equal order, canvases first.
    while (ci < canvases.size() || si < sprites.size()) {
        const bool canvasNext =
            si >= sprites.size() || (ci < canvases.size() && canvases[ci]->SortingOrder() <= sprites[si]->SortingOrder());
        if (canvasNext) {
            canvases[ci++]->Draw(list, frame, previous);
        } else {
            list.SetCamera(main);
            sprites[si++]->Draw(list);
        }
    }
    list.SetCamera(main);
    ParticleSystem::DrawAll(list);
}

namespace {
// The frame in `list` (built last, for this frame size) brought up to date in place, when only
// moves of canvas graphics happened and each moved graphic draws a batch of the same make: then
// nothing else is drawn or copied. False when it cannot be; `list` may then hold some graphics
// patched and others not, which a Draw handing on from it still puts right.
bool PatchFrame(DrawList& list, glm::ivec2 frame, std::vector<std::pair<size_t, size_t>>& changed) {
    changed.clear();
    if (list.FramePixels() != frame || list.ItemCount() == 0 || !SpriteRenderer::Ordered().empty()) return false;
    SpriteTextureCache::BeginFrame();
    list.ResetState();
    size_t end = 0;
    for (Canvas* canvas : Canvas::Ordered()) {
        const auto span = canvas->Patch(list, frame, changed);
        if (!span || span->first != end) return false;
        end = span->second;
    }
    if (end != list.ItemCount()) return false;
    // Nothing drawn after the canvases, now or the frame before (checked above).
    static DrawList particles;
    particles.Clear(frame);
    particles.SetCamera(SceneCamera::MainCamera(frame));
    ParticleSystem::DrawAll(particles);
    const bool none = particles.ItemCount() == 0;
    particles.Clear({1, 1});
    list.ResetState();
    return none;
}
}  // namespace

void UiSystem::RequestRedraw() { S().redraw = true; }

void UiSystem::DrawFrame(Renderer& renderer) {
    State& s = S();
    const auto start = std::chrono::steady_clock::now();
    const glm::ivec2 frame = renderer.OutputSize();
    DrawList& last = s.lists[1 - s.current];
    // The older list is built into only if the last cannot be patched; emptied now, it keeps no
    // raster of frames ago from being dropped meanwhile.
    s.lists[s.current].Clear(frame);
    const bool patched = PatchFrame(last, frame, s.changed);
    s.inPlace = patched;
    DrawList& list = patched ? last : s.lists[s.current];
    if (!patched) {
        BuildFrame(list, frame, &last);
        s.current = 1 - s.current;
    }
    const SceneCamera* cam = SceneCamera::Main();
    const Color background = cam ? cam->BackgroundColor() : Color::FromHex(0xF4F1EA);
    // Damage holds only against the picture this system left in this renderer.
    const bool ours = &renderer == s.lastRenderer && renderer.FrameStamp() == s.lastStamp;
    const uint32_t bg = PackPremultiplied(background);
    const auto& damage = patched ? s.damage.UpdateChanged(list, bg, s.changed, s.redraw || !ours)
                                 : s.damage.Update(list, bg, s.redraw || !ours);
    s.redraw = false;
    s.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (damage.empty() && !FrameCapture::Pending()) {
        if (s.smallChange) Wake::TweensGently();
        return;
    }
    // What changed the picture may go on changing it (from an Update that says nothing), so a
    // changed frame is followed by one more; a still screen sleeps after one unchanged frame.
    // A change to a small part of the picture (a badge's hop) goes on at half the frame rate
    // unless something else wants more: such motion is a pixel or two a frame.
    long long area = 0;
    for (const RectInt& r : damage) area += (long long)r.width * r.height;
    s.smallChange = !s.damage.Everything() && area * kGentleShare <= (long long)frame.x * frame.y;
    if (s.smallChange) Wake::NextFrameGently();
    else Wake::NextFrame();
    if (!s.damage.Everything()) renderer.SetDamage(damage);
    renderer.BeginFrame(background);
    renderer.Submit(list);
    if (FrameCapture::Pending()) FrameCapture::Serve(renderer);
    renderer.EndFrame();
    s.lastRenderer = &renderer;
    s.lastStamp = renderer.FrameStamp();
}

double UiSystem::LastBuildSeconds() { return S().buildSeconds; }
bool UiSystem::LastFrameInPlace() { return S().inPlace; }

}  // namespace rt

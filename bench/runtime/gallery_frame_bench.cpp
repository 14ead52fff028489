// The gallery drawn by the software renderer, every frame from scratch (a redraw is forced), at
// the reference 1080 × 1920 and at a half-size window. Counters: the memory the sprites' pixels
// take once the gallery has been drawn at that size, all told and the rasters made per size.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/input/screen.h"
#include "runtime/render/software_renderer.h"
#include "runtime/template/templates.h"
#include "runtime/ui/sprite_assets.h"
#include "runtime/ui/sprite_texture_cache.h"
#include "runtime/ui/ui_system.h"

namespace {

void BM_GalleryFrame(benchmark::State& state) {
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
    const glm::ivec2 size{int(state.range(0)), int(state.range(0)) * 16 / 9};
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::SpriteAssets::ClearCache();
    rt::Screen::SetSize(size);
    rt::SoftwareRenderer renderer(size);
    rt::Engine engine;
    rt::UiSystem::Install(engine, &renderer);
    rt::Templates::RegisterScene(engine, "Gallery", "Scenes/Gallery");
    engine.LoadScene("Gallery");
    for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60);  // art and fonts load, layout settles
    for (auto _ : state) {
        rt::UiSystem::RequestRedraw();
        engine.Step(1.0f / 60);
        benchmark::DoNotOptimize(renderer.Frame().Data());
    }
    state.counters["sprite_KiB"] = double(rt::SpriteAssets::TextureBytes()) / 1024.0;
    state.counters["sized_KiB"] = double(rt::SpriteTextureCache::GetStats().bytes) / 1024.0;
    state.counters["sized_rasters"] = double(rt::SpriteTextureCache::GetStats().entries);
    rt::UiSystem::Uninstall();
    rt::Screen::Reset();
    rt::SpriteAssets::ClearCache();
}
BENCHMARK(BM_GalleryFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

}  // namespace

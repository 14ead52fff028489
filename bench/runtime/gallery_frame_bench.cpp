// The gallery drawn by the software renderer, every frame from scratch (a redraw is forced), at
// the reference 1080 × 1920 and at a half-size window; second argument 0 draws the SVG art the
// old way, one document-size raster scaled, for comparison on the same machine. Counters: the
// memory the sprites' pixels take once the gallery has been drawn, all told and the rasters
// made per drawn size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_GalleryFrame(benchmark::State& state) {
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
    const glm::ivec2 size{int(state.range(0)), int(state.range(0)) * 16 / 9};
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::SpriteAssets::ClearCache();
    rt::SpriteTextureCache::Clear();
    if (state.range(1) == 0) {
        // The art the gallery template names, loaded ahead and stripped of its vector source.
        // The scene, its HUD and the widget templates the HUD is made of.
        const std::string res = std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources/";
        std::string scene = ReadFile(res + "Scenes/Gallery.json") + ReadFile(res + "UI/Gallery.json");
        for (const auto& f : std::filesystem::directory_iterator(res + "UI/Widgets")) scene += ReadFile(f.path().string());
        const std::regex art("\"(Art/[A-Za-z0-9_/]+)\"");
        for (auto it = std::sregex_iterator(scene.begin(), scene.end(), art); it != std::sregex_iterator(); ++it)
            rt::SpriteAssets::Load((*it)[1].str())->source = nullptr;
    }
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
BENCHMARK(BM_GalleryFrame)->ArgsProduct({{1080, 540}, {0, 1}})->ArgNames({"width", "sized"})->Unit(benchmark::kMillisecond);

}  // namespace

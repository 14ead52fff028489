// The shop's hot paths: a cached icon look-up (goal under 100 ns) and the shared picture, a
// 1080 × 1080 capture of a drawn frame encoded as JPEG (goal under 30 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/tables/icon_table.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/template/templates.h"

namespace {

void BM_CachedGetIcon(benchmark::State& state) {
    rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
    rt::Templates::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::Engine engine;
    auto* icons = rt::GameObject::Create("Icons")->AddComponent<Kestu::Table::IconTable>();
    icons->m_atlasInfos = {{Kestu::Table::IconTable::Category::Icon, "Art/Icons/Icon"},
                           {Kestu::Table::IconTable::Category::Shop, "Art/Icons/Shop"}};
    const std::vector<std::string> names = {"hints_small", "hints_medium", "hints_large", "no_ads", "starter_pack"};
    for (const auto& n : names) icons->GetIcon(n, Kestu::Table::IconTable::Category::Shop);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(icons->GetIcon(names[i++ % names.size()], Kestu::Table::IconTable::Category::Shop));
    }
}
BENCHMARK(BM_CachedGetIcon)->Unit(benchmark::kNanosecond);

// A frame of the software renderer, its centre square captured and written as the shared JPEG.
void BM_CaptureAndEncodeShare(benchmark::State& state) {
    rt::SoftwareRenderer renderer(glm::ivec2(1080, 1920));
    renderer.BeginFrame(rt::Color{0.3f, 0.4f, 0.6f, 1});
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "combyx-bench-share.jpg";
    for (auto _ : state) {
        auto image = renderer.Capture({0, 420, 1080, 1080});
        benchmark::DoNotOptimize(rt::ImageCodec::SaveJpeg(*image, file));
    }
    renderer.EndFrame();
    std::filesystem::remove(file);
}
BENCHMARK(BM_CaptureAndEncodeShare)->Unit(benchmark::kMillisecond);

}  // namespace

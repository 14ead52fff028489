// A busy screen in the software renderer at 1080 × 1920: 600 images and 40 labels over a
// full-screen background, on one thread and in bands on two. Goals on one core: under 5 ms a
// frame at 1:1, under 12 ms with every image scaled.
#include <benchmark/benchmark.h>

#include <glm/mat3x3.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/core/debug_log.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/render/text_engine.h"

namespace {

namespace fs = std::filesystem;

fs::path ExeDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : p.parent_path();
}

// A soft disc, for when the repository's art is not beside the build.
std::shared_ptr<rt::Texture> Disc(int size) {
    rt::Image img(size, size, 0);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            uint32_t a = uint32_t(std::clamp(r - d, 0.0f, 1.0f) * 255);
            img.Set(x, y, a | (a << 8) | (a << 16) | (a << 24));
        }
    return rt::Texture::Create(std::move(img));
}

struct Scene {
    std::vector<rt::Sprite> sprites;
    rt::TextEngine text;
    std::vector<rt::TextLayout> labels;
    std::vector<rt::Rect> boxes;

    Scene() {
        rt::DebugLog::SetQuietBelow(rt::LogChannel::Error);
        fs::path art = ExeDir() / ".." / "assets/Brevin/Tarvo/Resources/Art/tile_hex.svg";
        for (int size : {64, 96, 144}) {
            std::error_code ec;
            auto tex = fs::exists(art, ec) ? rt::ImageCodec::LoadTexture(art, glm::ivec2(size, size * 866 / 1000)) : Disc(size);
            sprites.push_back(rt::Sprite::FromTexture(tex));
        }
        text.LoadDefaultFonts({ExeDir() / "generated/Resources"});
        rt::TextStyle style;
        style.size = 40;
        for (int i = 0; i < 40; ++i) {
            rt::Rect box{48.0f + (i % 2) * 500, 100.0f + i * 44, 480, 44};
            labels.push_back(text.Layout("Level " + std::to_string(i + 1) + " · Score 12,345", style, box));
        }
    }
};

enum class Placement { Pixels, Scaled, Tray, Rotated };

void Fill(rt::DrawList& list, Scene& scene, Placement placement) {
    const bool fractional = placement != Placement::Pixels;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(0, 1000), y(0, 1840);
    list.AddRect({0, 0, 1080, 1920}, rt::Color::FromHex(0xF4F1EA));
    for (int i = 0; i < 600; ++i) {
        const rt::Sprite& s = scene.sprites[i % 3];
        float px = x(rng), py = y(rng);
        if (!fractional) {
            px = std::round(px);
            py = std::round(py);
        }
        float scale = placement == Placement::Tray ? 0.53f : fractional ? 1.1f : 1.0f;
        if (placement == Placement::Rotated) {
            // Turned about its centre, as a piece in a wobble tween.
            float a = 0.05f + float(i % 13) * 0.1f, c = std::cos(a), sn = std::sin(a);
            float hw = s.rect.width * scale / 2, hh = s.rect.height * scale / 2;
            list.SetTransform(glm::mat3(c, sn, 0, -sn, c, 0, px + hw, py + hh, 1));
            list.AddSprite(s, {-hw, -hh, 2 * hw, 2 * hh}, rt::Color::FromHex(0x3080F0 + i * 977 % 0x7F7F));
            list.SetTransform(glm::mat3(1.0f));
            continue;
        }
        list.AddSprite(s, {px, py, s.rect.width * scale, s.rect.height * scale},
                       rt::Color::FromHex(0x3080F0 + i * 977 % 0x7F7F));
    }
    for (auto& label : scene.labels) list.AddText(label, rt::Color::FromHex(0x2E2A26));
}

void Frame(benchmark::State& state, Placement placement) {
    static Scene scene;
    rt::SoftwareRenderer renderer({1080, 1920}, int(state.range(0)));
    rt::DrawList list({1080, 1920});
    for (auto _ : state) {
        list.Clear({1080, 1920});
        Fill(list, scene, placement);
        renderer.BeginFrame(rt::Color::Black());
        renderer.Submit(list);
        benchmark::DoNotOptimize(renderer.Frame().Data());
    }
    state.counters["triangles"] = double(list.Indices().size() / 3);
}

// Building the draw list alone, which the frame figures include.
void BM_SoftwareFrameListOnly(benchmark::State& state) {
    static Scene scene;
    rt::DrawList list({1080, 1920});
    for (auto _ : state) {
        list.Clear({1080, 1920});
        Fill(list, scene, Placement::Scaled);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
}

// Art drawn at the size it was rasterised for, on whole pixels (the usual case).
void BM_SoftwareFrame600Images40Texts(benchmark::State& state) { Frame(state, Placement::Pixels); }
// Every image scaled and off the pixel grid: all bilinear sampling.
void BM_SoftwareFrame600ScaledImages40Texts(benchmark::State& state) { Frame(state, Placement::Scaled); }
// Every image at the tray's scale, off the pixel grid.
void BM_SoftwareFrame600TrayImages40Texts(benchmark::State& state) { Frame(state, Placement::Tray); }
// Every image scaled and turned a little: each pixel samples on its own.
void BM_SoftwareFrame600RotatedImages40Texts(benchmark::State& state) { Frame(state, Placement::Rotated); }

}  // namespace

BENCHMARK(BM_SoftwareFrameListOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame600Images40Texts)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame600ScaledImages40Texts)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame600TrayImages40Texts)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame600RotatedImages40Texts)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

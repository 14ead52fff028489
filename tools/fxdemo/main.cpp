// combyx-fxdemo [--effect Effects/LevelCompleteBurst] [--out fxdemo.png] [--times 0.1,0.35,0.8,1.5] [--zoom 1]
// Plays the effect template through the pool at the board's centre and draws the chosen moments
// (seconds after it was handed out), day backdrop above, night below.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/scene.h"
#include "framework/fx/object_pool_manager.h"
#include "runtime/core/engine.h"
#include "runtime/core/paths.h"
#include "runtime/core/random.h"
#include "runtime/particles/particle_system.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/template/templates.h"

namespace {

// One fixed step drives both the engine and the clock that picks the moments, so the frame shown
// for a given time does not depend on how fast the tool runs.
constexpr float FRAME = 1.0f / 60.0f;

// A board-sized backdrop with a few rows of hexes, so the effect is seen where it plays.
void DrawBackdrop(rt::DrawList& list, bool night) {
    const rt::Color bg = rt::Color::FromHex(night ? 0x1E2430 : 0xF4F1EA);
    const rt::Color board = rt::Color::FromHex(night ? 0x2A3240 : 0xE6E1D6);
    const rt::Color cell = rt::Color::FromHex(night ? 0x333D4E : 0xD9D3C6);
    list.AddRect({-6, -10, 12, 20}, bg);
    list.AddRect({-4.6f, -3.2f, 9.2f, 6.4f}, board);
    for (int col = -5; col <= 5; ++col)
        for (int row = -3; row <= 3; ++row) {
            // Odd columns sit half a row higher: column 3, row 1 lands at x = 1.89, y = 0.73 +
            // 0.365 = 1.095. The bit test also holds for negative columns, where % 2 would give
            // -1.
            const float x = col * 0.63f, y = row * 0.73f + ((col & 1) ? 0.365f : 0);
            if (std::abs(x) > 4.0f || std::abs(y) > 2.7f) continue;
            list.AddRect({x - 0.3f, y - 0.3f, 0.6f, 0.6f}, cell);
        }
}

}  // namespace

int main(int argc, char** argv) {
    std::string effect = "Effects/LevelCompleteBurst", out = "fxdemo.png", times = "0.1,0.35,0.8,1.5";
    float zoom = 1;
    // Help is looked for in a pass of its own, so it wins wherever it stands, even as the last
    // argument, which the next loop never takes as an option.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("usage: combyx-fxdemo [--effect TEMPLATE] [--out FILE.png] [--times S,S,...] [--zoom Z]\n"
                        "Draws moments of an effect on the day and night backdrops into one picture.\n");
            return 0;
        }
    // The bound i + 1 < argc guarantees that each option has a value to read. Words that match no
    // option are passed over.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--effect")) effect = argv[++i];
        else if (!std::strcmp(argv[i], "--out")) out = argv[++i];
        else if (!std::strcmp(argv[i], "--times")) times = argv[++i];
        else if (!std::strcmp(argv[i], "--zoom")) zoom = std::max(0.1f, std::strtof(argv[++i], nullptr));
    }
    std::vector<float> moments;
    std::stringstream ss(times);
    // Text that is no number becomes 0, which shows the effect before its first step.
    for (std::string t; std::getline(ss, t, ',');) moments.push_back(std::strtof(t.c_str(), nullptr));

    rt::Paths::SetResourceRoot(std::string(COMBYX_SOURCE_DIR) + "/assets/Brevin/Tarvo/Resources");
    rt::Engine engine;
    rt::Templates::Install(engine);
    rt::GameObject* tmpl = rt::Templates::Load(effect);
    if (!tmpl) return 1;

    const glm::ivec2 panel{360, 640};
    const int columns = static_cast<int>(moments.size());
    // One column per moment and two rows of panels: the four default moments make a sheet of 1440
    // x 1280 pixels.
    rt::RgbImage sheet{panel.x * columns, panel.y * 2, {}};
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 0);
    rt::SoftwareRenderer renderer(panel);
    // The camera shows 10.8 x 19.2 world units, as the game's does.
    const rt::Camera camera({0, 0}, 9.6f / zoom, panel);

    for (int night = 0; night < 2; ++night) {
        // Both passes start from the same seed, so what the shared generator hands out does not
        // depend on the pass before.
        rt::Random::Shared().InitState(1234);
        rt::GameObject* copy = Kestu::ObjectPoolManager::InstantiateVfx(tmpl, {0, 0, 0});
        if (!copy) return 1;
        float now = 0;
        for (int c = 0; c < columns; ++c) {
            // Steps until the clock is within half a frame of the moment: for 0.1 it stops after 6
            // steps, not 5 or 7. The clock only runs forward within a pass, so moments must be
            // given in rising order; an earlier one would repeat the current state.
            while (now + FRAME * 0.5f < moments[static_cast<size_t>(c)]) {
                engine.Step(FRAME);
                now += FRAME;
            }
            rt::DrawList list(panel);
            list.SetCamera(camera);
            DrawBackdrop(list, night == 1);
            rt::ParticleSystem::DrawAll(list);
            renderer.BeginFrame(rt::Color::Black());
            renderer.Submit(list);
            auto shot = renderer.Capture({0, 0, panel.x, panel.y});
            if (!shot) return 1;
            // Copies the panel row by row, because a sheet row is wider than a panel row. With
            // four columns, the first row of the night panel in column 2 starts at pixel (720,
            // 640), which is byte (640 * 1440 + 720) * 3.
            for (int y = 0; y < panel.y; ++y)
                std::memcpy(&sheet.pixels[(static_cast<size_t>(night * panel.y + y) * sheet.width + c * panel.x) * 3],
                            shot->At(0, y), static_cast<size_t>(panel.x) * 3);
        }
        // Let it run out and go back to the pool before the next pass.
        for (int i = 0; i < 300; ++i) engine.Step(FRAME);
    }
    const bool ok = rt::ImageCodec::SavePng(sheet, out);
    std::printf("%s %s\n", ok ? "wrote" : "failed", out.c_str());
    return ok ? 0 : 1;
}

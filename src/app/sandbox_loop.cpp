#include "app/sandbox_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "app/app_options.h"
#include "game/board/board_sandbox.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/sdl/sdl_window.h"

namespace app {

int RunSandboxHeadless(const AppOptions& options) {
    const glm::ivec2 size{1080, 1920};
    rt::Engine engine;
    Combyx::BoardSandbox sandbox(size);
    sandbox.StartLevel(options.level);
    constexpr float FRAME = 1.0f / 60.0f;
    // The fly-in takes 1.5 s; the field's punch ends at 1.25 s.
    const int frames = options.frames > 0 ? options.frames : 150;
    for (int i = 0; i < frames; ++i) engine.Step(FRAME);
    if (options.place > 0) {
        sandbox.PlacePieces(options.place);
        for (int i = 0; i < 30; ++i) engine.Step(FRAME);
    }
    if (options.hint) {
        sandbox.Key('h');
        for (int i = 0; i < 50; ++i) engine.Step(FRAME);
    }
    if (options.hold) {
        sandbox.HoldPiece();
        for (int i = 0; i < 10; ++i) engine.Step(FRAME);
    }
    if (options.screenshot.empty()) return 0;
    rt::SoftwareRenderer renderer(size);
    rt::DrawList list(size);
    renderer.BeginFrame(rt::Color::Black());
    sandbox.Draw(list);
    renderer.Submit(list);
    auto frame = renderer.Capture({0, 0, size.x, size.y});
    renderer.EndFrame();
    if (!frame || !rt::ImageCodec::SavePng(*frame, options.screenshot)) {
        rt::DebugLog::Error("Could not write " + options.screenshot);
        return 1;
    }
    std::printf("wrote %s\n", options.screenshot.c_str());
    return 0;
}

int RunSandboxWindowed(const AppOptions& options) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto window = rt::sdl::Window::Open({"Combyx board sandbox"});
    if (!window) {
        rt::DebugLog::Error("No window could be opened. Run with --headless to try the sandbox without a display.");
        return 1;
    }
    rt::Engine engine;
    rt::Renderer& renderer = window->Renderer();
    Combyx::BoardSandbox sandbox(renderer.OutputSize());
    sandbox.StartLevel(options.level);
    rt::DrawList list(renderer.OutputSize());
    const float scale = window->PixelScale();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) sandbox.PointerDown(glm::vec2(ev.button.x, ev.button.y) * scale);
                    break;
                case SDL_MOUSEMOTION: sandbox.PointerMove(glm::vec2(ev.motion.x, ev.motion.y) * scale); break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) sandbox.PointerUp(glm::vec2(ev.button.x, ev.button.y) * scale);
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_ESCAPE) running = false;
                    else if (ev.key.keysym.sym < 128) sandbox.Key(static_cast<char>(ev.key.keysym.sym));
                    break;
                default: break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        engine.Step(static_cast<float>(static_cast<double>(now - last) / freq));
        last = now;
        const glm::ivec2 size = renderer.OutputSize();
        sandbox.SetViewport(size);
        list.Clear(size);
        renderer.BeginFrame(rt::Color::Black());
        sandbox.Draw(list);
        renderer.Submit(list);
        renderer.EndFrame();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < rt::sdl::Window::kTargetFrameSeconds)
            SDL_Delay(static_cast<Uint32>((rt::sdl::Window::kTargetFrameSeconds - spent) * 1000.0));
    }
    return 0;
}

}  // namespace app

#include "app/main_loop.h"

#include <SDL.h>

#include <algorithm>

#include "app/app_options.h"
#include "app/desktop_devices.h"
#include "app/desktop_services.h"
#include "game/flow/game_scenes.h"
#include "runtime/core/application.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/paths.h"
#include "runtime/template/templates.h"
#include "runtime/storage/settings_store.h"
#include "runtime/sdl/sdl_input.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/input/screen.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/ui_system.h"

namespace app {
namespace {
// The player's settings and record live in one store in the persistent-data folder.
void OpenSettings() {
    rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(rt::Paths::PersistentDataFolder() / "settings.db"));
}

// The game's scenes, and the one asked for (the start-up scene unless --scene names another),
// opened at the end of the first frame.
void OpenScene(rt::Engine& engine, const AppOptions& options) {
    Combyx::GameScenes::Register(engine);
    if (options.scene.empty()) return;
    if (!engine.HasScene(options.scene))
        rt::Templates::RegisterScene(engine, options.scene, "Scenes/" + options.scene);
    engine.LoadScene(options.scene);
}
}  // namespace

int RunHeadless(const AppOptions& options) {
    OpenSettings();
    rt::Engine engine;
    rt::Templates::Install(engine);
    rt::AudioEngine audio(std::make_unique<rt::SilentAudioBackend>());
    audio.FollowFrames(engine);
    DesktopServices services(engine, options, false);
    // Frames are drawn only when a picture is asked for, at the reference resolution.
    std::unique_ptr<rt::SoftwareRenderer> renderer;
    if (!options.screenshot.empty()) renderer = std::make_unique<rt::SoftwareRenderer>(glm::ivec2(1080, 1920));
    rt::UiSystem::Install(engine, renderer.get());
    OpenScene(engine, options);
    constexpr float FRAME = 1.0f / 60.0f;
    const int frames = options.frames == 0 && renderer ? 10 : options.frames;
    bool saved = false;
    for (int i = 0; (frames == 0 || i < frames) && !rt::Application::QuitRequested(); ++i) {
        if (renderer && i == frames - 1)
            rt::FrameCapture::RequestFrame([&](std::optional<rt::RgbImage> image) {
                saved = image && rt::FrameCapture::Save(*image, options.screenshot);
            });
        engine.Step(FRAME);
    }
    rt::UiSystem::Uninstall();
    if (renderer && !saved) {
        rt::DebugLog::Error("The screenshot could not be written to " + options.screenshot + ".");
        return 1;
    }
    return 0;
}

int RunWindowed(const AppOptions& options) {
    // Frames are rasterised on the CPU and blitted: a GL context would cost tens of megabytes of
    // driver for no gain at this size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Show the window before anything else is loaded: start-up should feel instant.
    auto window = rt::sdl::Window::Open({});
    if (!window) {
        rt::DebugLog::Error("No window could be opened. Run with --headless to play without a display.");
        return 1;
    }
    window->PresentEmpty();
    OpenSettings();
    rt::Engine engine;
    rt::Templates::Install(engine);
    DesktopDevices devices(engine);
    DesktopServices services(engine, options, true);
    rt::Screen::SetDpi(window->Dpi());
    rt::UiSystem::Install(engine, &window->Renderer());
    OpenScene(engine, options);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    bool minimised = false;
    while (running && !rt::Application::QuitRequested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) running = false;
            rt::sdl::FeedInput(ev, *window);
            if (ev.type == SDL_WINDOWEVENT) {
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised = true;
                        devices.Audio().SetPaused(true);
                        engine.SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (minimised) {
                            devices.Audio().SetPaused(false);
                            engine.SendApplicationPause(false);
                        }
                        minimised = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        rt::Application::SetFocused(false);
                        engine.SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        rt::Application::SetFocused(true);
                        engine.SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        rt::UiSystem::RequestRedraw();
                        break;
                    default: break;
                }
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        engine.Step(dt);  // draws and presents the frame
        // Hold the frame rate the game asked for: the frames are drawn on the CPU, where vsync does
        // not throttle the loop, so waiting here keeps an idle screen from eating a core.
        const int fps = rt::Application::TargetFrameRate() > 0 ? rt::Application::TargetFrameRate() : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        const double budget = 1.0 / fps;
        if (minimised) SDL_Delay(50);
        else if (spent < budget)
            SDL_Delay(static_cast<Uint32>(std::max(0.0, (budget - spent) * 1000.0)));
    }
    rt::UiSystem::Uninstall();
    return 0;
}

}  // namespace app

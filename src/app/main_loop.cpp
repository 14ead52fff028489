#include "app/main_loop.h"

#include <filesystem>
#include <future>
#include <memory>

#include <SDL_hints.h>

#include "app/app_options.h"
#include "app/desktop_devices.h"
#include "app/window_frames.h"
#include "app/desktop_services.h"
#include "game/flow/game_scenes.h"
#include "runtime/core/application.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/audio/silent_audio_backend.h"
#include "runtime/core/paths.h"
#include "runtime/template/templates.h"
#include "runtime/storage/settings_keeper.h"
#include "runtime/storage/settings_store.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/input/screen.h"
#include "runtime/render/software_renderer.h"
#include "runtime/ui/frame_capture.h"
#include "runtime/ui/ui_system.h"

namespace app {

// The player's settings and record live in one store in the persistent-data folder.
std::filesystem::path SettingsFile() { return rt::Paths::PersistentDataFolder() / "settings.db"; }
void OpenSettings() { rt::SettingsStore::SetCurrent(rt::SettingsStore::Open(SettingsFile())); }

// The game's scenes, and the one asked for (the start-up scene unless --scene names another),
// there before the first frame. False (and said) when --scene names no scene: a run
// with nothing to show is a failed run.
bool OpenScene(rt::Engine& engine, const AppOptions& options) {
    Combyx::GameScenes::Register(engine);
    if (options.scene.empty()) return true;
    if (!engine.HasScene(options.scene)) {
        if (!rt::Templates::Exists("Scenes/" + options.scene)) {
            rt::DebugLog::Error("There is no scene template Scenes/" + options.scene + ".");
            return false;
        }
        rt::Templates::RegisterScene(engine, options.scene, "Scenes/" + options.scene);
    }
    return engine.LoadScene(options.scene);
}

int RunHeadless(const AppOptions& options) {
    OpenSettings();
    rt::Engine engine;
    rt::SettingsKeeper keeper(engine);  // writes the settings each frame they change and at the end
    rt::Templates::Install(engine);
    rt::AudioEngine audio(std::make_unique<rt::SilentAudioBackend>());
    audio.FollowFrames(engine);
    DesktopServices services(engine, options, false);
    // Frames are drawn only when a picture is asked for, at the reference resolution.
    std::unique_ptr<rt::SoftwareRenderer> renderer;
    if (!options.screenshot.empty()) renderer = std::make_unique<rt::SoftwareRenderer>(glm::ivec2(1080, 1920));
    rt::UiSystem::Install(engine, renderer.get());
    if (!OpenScene(engine, options)) return 1;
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

WindowedGame::WindowedGame() = default;
WindowedGame::~WindowedGame() = default;

std::unique_ptr<WindowedGame> BuildWindowedGame(const AppOptions& options, std::future<glm::ivec2> windowSize) {
    auto game = std::make_unique<WindowedGame>();
    OpenSettings();
    game->engine = std::make_unique<rt::Engine>();
    game->keeper = std::make_unique<rt::SettingsKeeper>(*game->engine);
    rt::Templates::Install(*game->engine);
    game->devices = std::make_unique<DesktopDevices>(*game->engine);
    game->services = std::make_unique<DesktopServices>(*game->engine, options, true);
    rt::UiSystem::Install(*game->engine, nullptr);
    game->opened = OpenScene(*game->engine, options);
    if (game->opened) PrepareFirstFrame(ExpectedWindowSize(), windowSize);
    return game;
}

int RunWindowed(const AppOptions& options) {
    // The settings keeper ends the loop on SIGTERM; SDL's own handler would race it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const auto [window, game] = OpenWindowBesideGame(
        "Combyx", [&options](std::future<glm::ivec2> size) { return BuildWindowedGame(options, std::move(size)); });
    if (!window) {
        rt::DebugLog::Error("No window could be opened. Run with --headless to play without a display.");
        return 1;
    }
    if (!game->opened) return 1;
    rt::Screen::SetDpi(window->Dpi());
    rt::UiSystem::SetRenderer(&window->Renderer());
    RunWindowFrames(*game->engine, *window, *game->devices);
    RememberPlacement(*window);
    rt::UiSystem::Uninstall();
    return 0;
}

}  // namespace app

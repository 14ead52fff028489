#include "app/sandbox_loop.h"

#include <SDL.h>

#include <cstdio>
#include <future>
#include <memory>

#include "app/app_options.h"
#include "app/desktop_devices.h"
#include "app/window_frames.h"
#include "framework/core/options.h"
#include "game/board/board_sandbox.h"
#include "game/board/level_data.h"
#include "runtime/core/debug_log.h"
#include "runtime/audio/audio_assets.h"
#include "runtime/audio/audio_engine.h"
#include "runtime/core/engine.h"
#include "runtime/core/game_object.h"
#include "runtime/core/resources.h"
#include "framework/sound/sound_manager.h"
#include "runtime/input/input.h"
#include "runtime/input/screen.h"
#include "runtime/render/image_codec.h"
#include "runtime/render/software_renderer.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/template/templates.h"
#include "runtime/ui/ui_system.h"

namespace app {

int RunSandboxHeadless(const AppOptions& options) {
    const glm::ivec2 size{options.sandboxWidth, options.sandboxHeight};
    rt::Engine engine;
    rt::Templates::Install(engine);
    rt::Screen::SetSize(size);
    // Nothing is drawn while the board settles; the picture is drawn once at the end.
    rt::UiSystem::Install(engine, nullptr);
    if (options.night) Kestu::Options::SetIsDaylight(false);
    Combyx::BoardSandbox sandbox(engine);
    if (!sandbox.Valid()) return 1;
    // A level that cannot be read would only give an empty board: fail the run instead.
    const std::string path = Combyx::LevelData::GetResourcePathName(options.level);
    const auto text = rt::Resources::LoadText(path);
    if (!text || !Combyx::LevelData::Parse(*text, path)) {
        rt::DebugLog::Error("Level " + std::to_string(options.level) + " cannot be loaded (" + path + ").");
        return 1;
    }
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
    int result = 0;
    if (!options.screenshot.empty()) {
        rt::SoftwareRenderer renderer(size);
        rt::UiSystem::DrawFrame(renderer);
        if (rt::ImageCodec::SavePng(renderer.Frame(), options.screenshot)) {
            std::printf("wrote %s\n", options.screenshot.c_str());
        } else {
            rt::DebugLog::Error("Could not write " + options.screenshot);
            result = 1;
        }
    }
    rt::UiSystem::Uninstall();
    rt::Input::Reset();
    return result;
}

namespace {
// The windowed sandbox but for its window, in the order it is made (and ended in reverse).
struct WindowedSandbox {
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<DesktopDevices> devices;
    std::unique_ptr<Combyx::BoardSandbox> sandbox;
};

// Nothing in here touches the display: it runs on a worker while the window opens. Until the
// window is given to the UI system nothing is drawn.
std::unique_ptr<WindowedSandbox> BuildWindowedSandbox(const AppOptions& options, std::future<glm::ivec2> windowSize) {
    auto game = std::make_unique<WindowedSandbox>();
    game->engine = std::make_unique<rt::Engine>();
    rt::Templates::Install(*game->engine);
    rt::UiSystem::Install(*game->engine, nullptr);
    // The board's interface sounds by name, through the game's sound manager; the device opens
    // beside the first frames.
    game->devices = std::make_unique<DesktopDevices>(*game->engine);
    rt::AudioAssets::Install();
    if (rt::GameObject* go = rt::Templates::Instantiate("Managers/SoundManager"))
        if (auto* sound = go->GetComponent<Kestu::Sound::SoundManager>()) sound->Initialize(nullptr);
    if (options.night) Kestu::Options::SetIsDaylight(false);
    game->sandbox = std::make_unique<Combyx::BoardSandbox>(*game->engine);
    if (game->sandbox->Valid()) {
        // The level is laid out for the screen it starts on (again by the first frame if the
        // window opens at another size).
        const glm::ivec2 expected = ExpectedWindowSize();
        rt::Screen::SetSize(expected);
        game->sandbox->StartLevel(options.level);
        PrepareFirstFrame(expected, windowSize);
    }
    return game;
}
}  // namespace

int RunSandboxWindowed(const AppOptions& options) {
    const auto [window, game] = OpenWindowBesideGame("Combyx board sandbox", [&options](std::future<glm::ivec2> size) {
        return BuildWindowedSandbox(options, std::move(size));
    });
    if (!window) {
        rt::DebugLog::Error("No window could be opened. Run with --headless to try the sandbox without a display.");
        return 1;
    }
    if (!game->sandbox->Valid()) return 1;
    rt::Screen::SetDpi(window->Dpi());
    rt::UiSystem::SetRenderer(&window->Renderer());
    Combyx::BoardSandbox& sandbox = *game->sandbox;
    RunWindowFrames(*game->engine, *window, *game->devices, [&sandbox](const SDL_Event& ev) {
        if (ev.type != SDL_KEYDOWN) return true;
        if (ev.key.keysym.sym == SDLK_ESCAPE) return false;
        if (ev.key.keysym.sym < 128) sandbox.Key(static_cast<char>(ev.key.keysym.sym));
        return true;
    });
    RememberPlacement(*window);
    rt::UiSystem::Uninstall();
    return 0;
}

}  // namespace app

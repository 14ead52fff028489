#include "app/web_loop.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "app/app_options.h"
#include "app/desktop_devices.h"
#include "app/main_loop.h"
#include "app/window_frames.h"
#include "runtime/core/application.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/frame_pacer.h"
#include "runtime/core/paths.h"
#include "runtime/input/screen.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/ui/ui_system.h"

namespace app {
namespace {
namespace fs = std::filesystem;

// Everything the page's frames need, alive from start-up until the game quits.
struct WebGame {
    std::unique_ptr<rt::sdl::Window> window;
    std::unique_ptr<WindowedGame> game;
    std::unique_ptr<rt::FramePacer> pacer;
    FrameTimesLog frameTimes;
    fs::file_time_type savedAt{};
    bool minimised = false;
};
WebGame* s_game = nullptr;

double Now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

// The settings store lives in memory; the page copies it to its storage when it changed. A save
// writes the store's log file (settings.db-wal) and now and then the store itself.
void SyncWhenSaved() {
    fs::file_time_type latest{};
    for (const char* name : {"settings.db", "settings.db-wal"}) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(rt::Paths::PersistentDataFolder() / name, ec);
        if (!ec && t > latest) latest = t;
    }
    if (latest == s_game->savedAt) return;
    s_game->savedAt = latest;
    EM_ASM({ if (Module.combyxSync) Module.combyxSync(); });
}

void Finish() {
    emscripten_cancel_main_loop();
    rt::UiSystem::Uninstall();
    delete s_game;  // the keeper writes what is unsaved
    s_game = nullptr;
    std::fflush(nullptr);
    std::_Exit(0);  // the page stores the saved data before it reports the end
}

void Frame() {
    WebGame& g = *s_game;
    if (rt::Application::QuitRequested()) return Finish();
    const int fps = rt::Application::TargetFrameRate() > 0 ? rt::Application::TargetFrameRate() : 60;
    g.pacer->SetFrameSeconds(1.0 / fps);
    // A still screen steps no frame until input comes or something falls due.
    SDL_PumpEvents();
    const bool input = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Animation frames come at the display's rate, a little early or late: a frame due within a
    // few milliseconds is stepped now, or a 60 Hz display would step every other one.
    constexpr double kEarly = 0.004;
    if (g.pacer->SecondsUntilFrameAllowed() > kEarly) return;
    if (!input && (g.minimised || g.pacer->SecondsToWait() > kEarly)) return;
    bool running = true;
    const long long before = g.pacer->FramesStepped();
    g.pacer->Step([&] { running = FeedWindowEvents(*g.game->engine, *g.window, *g.game->devices, g.minimised); });
    if (g.pacer->FramesStepped() != before) g.frameTimes.Write(*g.game->engine);
    SyncWhenSaved();
    if (!running) rt::Application::Quit();
}
}  // namespace

int RunWeb(const AppOptions& options) {
    s_game = new WebGame;
    WebGame& g = *s_game;
    auto [window, game] = OpenWindowBesideGame(
        "Combyx", [&options](std::future<glm::ivec2> size) { return BuildWindowedGame(options, std::move(size)); });
    if (!window) {
        rt::DebugLog::Error("No canvas could be opened.");
        return 1;
    }
    if (!game->opened) return 1;
    g.window = std::move(window);
    g.game = std::move(game);
    rt::Screen::SetDpi(g.window->Dpi());
    rt::UiSystem::SetRenderer(&g.window->Renderer());
    g.pacer = std::make_unique<rt::FramePacer>(*g.game->engine, Now);
    // The browser calls Frame at its display rate; main does not return from here.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace app

// The page's back navigation: the same back key the Escape key gives.
extern "C" EMSCRIPTEN_KEEPALIVE void combyx_back_key() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = SDLK_AC_BACK;
        ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&ev);
    }
}
#endif

#include "app/window_frames.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <locale.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/desktop_devices.h"
#include "runtime/core/application.h"
#include "runtime/core/debug_log.h"
#include "runtime/core/engine.h"
#include "runtime/core/frame_pacer.h"
#include "runtime/core/paths.h"
#include "runtime/input/screen.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/window_placement.h"
#include "runtime/sdl/sdl_input.h"
#include "runtime/sdl/sdl_window.h"
#include "runtime/ui/ui_system.h"

namespace app {
namespace {
constexpr glm::ivec2 kPreferredSize{540, 960};

std::filesystem::path PlacementFile() { return rt::Paths::PersistentDataFolder() / "window.txt"; }

std::optional<rt::RectInt> SavedPlacement() {
    std::ifstream in(PlacementFile());
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return rt::WindowPlacement::Parse(text.str());
}

// Waits for an event (left in the queue) for up to `seconds`; forever when infinite. A termination
// signal only sets a flag (the wait would carry on through it), so the wait looks at it a few
// times a second; that wakes nothing else.
void WaitForEvent(double seconds) {
    constexpr int kLookMs = 250;
#ifdef __EMSCRIPTEN__
    // A page's events arrive only while the module is paused, and SDL does not pause it: one pause.
    emscripten_sleep(unsigned(std::clamp(seconds * 1000.0, 0.0, double(kLookMs))));
    return;
#endif
    const bool forever = seconds == std::numeric_limits<double>::infinity();
    int left = forever ? kLookMs : int(std::ceil(seconds * 1000.0));
    while (left > 0 && !rt::Application::QuitRequested()) {
        const int ms = std::min(left, kLookMs);
        if (SDL_WaitEventTimeout(nullptr, ms)) return;
        if (!forever) left -= ms;
    }
}
}  // namespace

glm::ivec2 ExpectedWindowSize() {
    const std::optional<rt::RectInt> saved = SavedPlacement();
    return saved ? glm::ivec2{saved->width, saved->height} : kPreferredSize;
}

std::unique_ptr<rt::sdl::Window> OpenGameWindow(const std::string& title, const std::function<void(glm::ivec2)>& onSize) {
    rt::sdl::Window::Options options;
    options.title = title;
    options.surface = true;
    const std::optional<rt::RectInt> saved = SavedPlacement();
    const std::optional<glm::ivec2> near = saved ? std::optional<glm::ivec2>({saved->x, saved->y}) : std::nullopt;
    if (const auto usable = rt::sdl::Window::UsableArea(near)) {
        const rt::RectInt place = rt::WindowPlacement::Choose(*usable, kPreferredSize, saved);
        options.width = place.width;
        options.height = place.height;
        options.position = glm::ivec2{place.x, place.y};
    }
    if (onSize) onSize({options.width, options.height});
    return rt::sdl::Window::Open(options);
}

EmptyComposeTable::EmptyComposeTable() {
    if (!std::getenv("XCOMPOSEFILE")) m_set = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
}

EmptyComposeTable::~EmptyComposeTable() {
    if (m_set) unsetenv("XCOMPOSEFILE");
}

CLocaleOnThisThread::CLocaleOnThisThread() {
    if (locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
        uselocale(c);
        m_locale = c;
    }
}

CLocaleOnThisThread::~CLocaleOnThisThread() {
    if (!m_locale) return;
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(static_cast<locale_t>(m_locale));
}

void PrepareFirstFrame(glm::ivec2 framePixels) {
    if (framePixels.x <= 0 || framePixels.y <= 0) return;
    // Canvases scale to the screen; the first frame's input phase sets the same size again.
    rt::Screen::SetSize(framePixels);
    rt::DrawList list(framePixels);
    rt::UiSystem::BuildFrame(list, framePixels);
    // Sprites' rasters are made when first drawn: here, off the main thread.
    for (const rt::DrawCommand& cmd : list.Commands())
        if (cmd.texture) cmd.texture->Pixels();
}

void PrepareFirstFrame(glm::ivec2 expected, std::future<glm::ivec2>& opened) {
    // A size already chosen (the page's canvas is made first) is the only one worth preparing.
    if (opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return PrepareFirstFrame(opened.get());
    PrepareFirstFrame(expected);
    if (const glm::ivec2 size = opened.get(); size != expected) PrepareFirstFrame(size);
}

void RememberPlacement(const rt::sdl::Window& window) {
    if (SDL_GetWindowFlags(window.Native()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    std::error_code ec;
    std::filesystem::create_directories(rt::Paths::PersistentDataFolder(), ec);
    std::ofstream out(PlacementFile(), std::ios::trunc);
    out << rt::WindowPlacement::Format(window.Placement());
    if (!out) rt::DebugLog::Warning("The window's place could not be kept in " + PlacementFile().string() + ".");
}

FrameTimesLog::FrameTimesLog() {
    if (const char* path = std::getenv("COMBYX_FRAME_TIMES"); path && *path) m_file = std::fopen(path, "w");
}

FrameTimesLog::~FrameTimesLog() {
    if (m_file) std::fclose(m_file);
}

void FrameTimesLog::Write(const rt::Engine& engine) {
    if (!m_file) return;
    const rt::Engine::FrameTimes& t = engine.LastFrameTimes();
    std::fprintf(m_file, "%.4f %.4f %.4f\n", t.update * 1e3, t.draw * 1e3, rt::UiSystem::LastBuildSeconds() * 1e3);
    std::fflush(m_file);
}

bool FeedWindowEvents(rt::Engine& engine, rt::sdl::Window& window, DesktopDevices& devices, bool& minimised,
                      const std::function<bool(const SDL_Event&)>& onEvent) {
    bool running = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) running = false;
        rt::sdl::FeedInput(ev, window);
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
        if (onEvent && !onEvent(ev)) running = false;
    }
    return running;
}

void RunWindowFrames(rt::Engine& engine, rt::sdl::Window& window, DesktopDevices& devices,
                     const std::function<bool(const SDL_Event&)>& onEvent) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    rt::FramePacer pacer(engine, [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; });
    bool running = true;
    bool minimised = false;
    auto feed = [&] {
        if (!FeedWindowEvents(engine, window, devices, minimised, onEvent)) running = false;
    };
    FrameTimesLog times;
    // The first frame goes out before the window's first events are read: nothing can have been
    // touched yet, and reading them waits on the display server while it maps the window (5-17 ms
    // measured under load). The next frame reads them.
    bool first = true;
    while (running && !rt::Application::QuitRequested()) {
        const int fps = rt::Application::TargetFrameRate() > 0 ? rt::Application::TargetFrameRate() : 60;
        pacer.SetFrameSeconds(1.0 / fps);
        // Minimised, nothing is shown and the game is paused: only an event brings it back.
        const double wait = minimised ? std::numeric_limits<double>::infinity() : pacer.SecondsToWait();
        if (wait >= 0.1) devices.Idle();
        WaitForEvent(wait);
        // Input keeps to the frame rate too.
        if (const double rest = pacer.SecondsUntilFrameAllowed(); rest > 0) {
#ifdef __EMSCRIPTEN__
            emscripten_sleep(unsigned(std::ceil(rest * 1000.0)));
#else
            SDL_Delay(Uint32(std::ceil(rest * 1000.0)));
#endif
        }
        const long long before = pacer.FramesStepped();
        pacer.Step(first ? std::function<void()>() : feed);
        first = false;
        if (pacer.FramesStepped() != before) times.Write(engine);
    }
}

}  // namespace app

#pragma once

#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

union SDL_Event;

namespace rt {
class Engine;
namespace sdl {
class Window;
}
}  // namespace rt

namespace app {

class DesktopDevices;

// The game's window: drawn on the CPU straight into its surface, a phone's shape within 90 % of
// the display the first time, then where and how big the player left it (a small file in the
// persistent-data folder). Null with a log line when no display can be opened.
// `onSize` hears the window's size in points as soon as it is chosen, before the window is made
// (the first frame can be readied meanwhile).
std::unique_ptr<rt::sdl::Window> OpenGameWindow(const std::string& title,
                                                const std::function<void(glm::ivec2)>& onSize = {});
// The size in points the game's window is expected to open at (the size kept from the last run,
// else the preferred one), known before the display is open; OpenGameWindow tells the size it does
// open at.
glm::ivec2 ExpectedWindowSize();
// Readies what a first frame of `framePixels` draws (vector sprites rasterised at their sizes,
// glyphs), so that frame only puts it together. For a worker while the window opens: it touches
// the UI and no display.
void PrepareFirstFrame(glm::ivec2 framePixels);
// PrepareFirstFrame at `expected` at once, and again at the size the window opens at (`opened`,
// from OpenGameWindow's onSize) when that is another.
void PrepareFirstFrame(glm::ivec2 expected, std::future<glm::ivec2>& opened);
// While the display opens, Xlib reads an empty compose table instead of the locale's: the game
// reads keys, never composed text, and the locale's table is half a megabyte parsed before the
// first frame (10-17 ms). Made before any other thread starts and undone once they are joined, so
// the environment never changes while another thread may read it; a player's own XCOMPOSEFILE is
// kept.
class EmptyComposeTable {
public:
    EmptyComposeTable();
    ~EmptyComposeTable();
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

private:
    bool m_set = false;
};

// For the life of the object, the calling thread keeps to the C library's "C" locale whatever the
// process's is. SDL sets the process's locale to the environment's for a moment while the display
// opens; the game reads and writes numbers as "C" does, so its worker keeps to it meanwhile.
class CLocaleOnThisThread {
public:
    CLocaleOnThisThread();
    ~CLocaleOnThisThread();
    CLocaleOnThisThread(const CLocaleOnThisThread&) = delete;
    CLocaleOnThisThread& operator=(const CLocaleOnThisThread&) = delete;

private:
    void* m_locale = nullptr;
};

// Opens the game's window while `build(windowSize)` makes the game on a worker: opening the display
// is mostly waiting on the display server, and neither needs the other. The worker hears the
// window's size (for PrepareFirstFrame) as soon as it is chosen. Returns the window (null when none
// could be opened) and the game, both there.
template <class Build>
auto OpenWindowBesideGame(const std::string& title, Build build) {
    const EmptyComposeTable compose;  // outlives the worker
    std::promise<glm::ivec2> windowSize;
#ifdef __EMSCRIPTEN__
    // No threads in the browser: the game is made once the canvas is there.
    auto window = OpenGameWindow(title, [&windowSize](glm::ivec2 size) { windowSize.set_value(size); });
    auto game = build(windowSize.get_future());
    return std::make_pair(std::move(window), std::move(game));
#else
    auto building = std::async(std::launch::async, [&build, size = windowSize.get_future()]() mutable {
        const CLocaleOnThisThread c;
        return build(std::move(size));
    });
    auto window = OpenGameWindow(title, [&windowSize](glm::ivec2 size) { windowSize.set_value(size); });
    auto game = building.get();
    return std::make_pair(std::move(window), std::move(game));
#endif
}

// Notes where the window is, for the next run.
void RememberPlacement(const rt::sdl::Window& window);

// COMBYX_FRAME_TIMES=FILE: one line a stepped frame, "update_ms draw_ms build_ms", build being the
// part of draw before the renderer draws (bench/play.sh). Off when the variable is not set.
class FrameTimesLog {
public:
    FrameTimesLog();
    ~FrameTimesLog();
    FrameTimesLog(const FrameTimesLog&) = delete;
    FrameTimesLog& operator=(const FrameTimesLog&) = delete;
    void Write(const rt::Engine& engine);

private:
    std::FILE* m_file = nullptr;
};

// Hands the window's pending events to the engine (input, pause on minimise, focus, redraws);
// false when the window was closed or `onEvent` asked to stop.
bool FeedWindowEvents(rt::Engine& engine, rt::sdl::Window& window, DesktopDevices& devices, bool& minimised,
                      const std::function<bool(const SDL_Event&)>& onEvent = {});

// Runs frames until the window closes or the game quits. While something moves, frames come at
// the game's frame rate; on a still screen the loop sleeps until input or the next due time.
// `onEvent` sees every event after the engine; returning false ends the loop.
void RunWindowFrames(rt::Engine& engine, rt::sdl::Window& window, DesktopDevices& devices,
                     const std::function<bool(const SDL_Event&)>& onEvent = {});

}  // namespace app

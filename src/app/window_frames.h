#pragma once
#include <functional>
#include <memory>
#include <string>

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
std::unique_ptr<rt::sdl::Window> OpenGameWindow(const std::string& title);
// Notes where the window is, for the next run.
void RememberPlacement(const rt::sdl::Window& window);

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

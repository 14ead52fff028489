#pragma once

#include <future>
#include <memory>

#include <glm/vec2.hpp>

namespace rt {
class Engine;
class SettingsKeeper;
}

namespace app {

struct AppOptions;
class DesktopDevices;
class DesktopServices;

// The windowed game but for its window, in the order it is made (and ended in reverse).
struct WindowedGame {
    WindowedGame();
    ~WindowedGame();
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<rt::SettingsKeeper> keeper;  // also on pause, focus loss, window close and SIGTERM
    std::unique_ptr<DesktopDevices> devices;
    std::unique_ptr<DesktopServices> services;
    bool opened = false;
};
// Makes the game for a window not yet given to it (OpenWindowBesideGame): nothing in here touches
// the display, and nothing is drawn until the window's renderer is given to the UI system.
std::unique_ptr<WindowedGame> BuildWindowedGame(const AppOptions& options, std::future<glm::ivec2> windowSize);

// Opens the settings store in the persistent-data folder.
void OpenSettings();
// Registers the game's scenes and opens the one asked for; false (and said) when there is none.
bool OpenScene(rt::Engine& engine, const AppOptions& options);

// Runs the engine in a window until the player closes it; 0 on a normal end.
int RunWindowed(const AppOptions& options);
// Steps the engine at a fixed 1/60 s without a display.
int RunHeadless(const AppOptions& options);

}  // namespace app

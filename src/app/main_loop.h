#pragma once

namespace rt {
class Engine;
}

namespace app {

struct AppOptions;

// Opens the settings store in the persistent-data folder.
void OpenSettings();
// Registers the game's scenes and opens the one asked for; false (and said) when there is none.
bool OpenScene(rt::Engine& engine, const AppOptions& options);

// Runs the engine in a window until the player closes it; 0 on a normal end.
int RunWindowed(const AppOptions& options);
// Steps the engine at a fixed 1/60 s without a display.
int RunHeadless(const AppOptions& options);

}  // namespace app

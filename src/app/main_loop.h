#pragma once

namespace app {

struct AppOptions;

// Runs the engine in a window until the player closes it; 0 on a normal end.
int RunWindowed(const AppOptions& options);
// Steps the engine at a fixed 1/60 s without a display.
int RunHeadless(const AppOptions& options);

}  // namespace app

#pragma once

namespace app {

struct AppOptions;

// The game in a browser page: the same start-up as the desktop window, then one frame per
// animation frame of the page (the browser owns the loop, so this returns at once and the game
// runs on). The settings are copied to the page's storage after each save.
int RunWeb(const AppOptions& options);

}  // namespace app

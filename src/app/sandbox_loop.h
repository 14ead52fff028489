#pragma once

namespace app {

struct AppOptions;

// The board sandbox in a window, or headless with an optional screenshot.
int RunSandboxWindowed(const AppOptions& options);
int RunSandboxHeadless(const AppOptions& options);

}  // namespace app

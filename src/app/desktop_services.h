#pragma once

namespace rt {
class Engine;
}

namespace app {

struct AppOptions;

// The desktop's stand-ins for the ad SDK, the store, the game service, reminders and the share
// sheet, for one run: scripted by --services FILE; in a window they show their sheets.
class DesktopServices {
public:
    DesktopServices(rt::Engine& engine, const AppOptions& options, bool windowed);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;
};

}  // namespace app

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_options.h"
#include "app/driver/autoplay.h"
#include "app/driver/script_runner.h"
#include "app/driver/tour.h"
#include "app/main_loop.h"
#include "app/sandbox_loop.h"
#include "app/web_loop.h"
#include "framework/core/system_configure.h"
#include "game/flow/game_scenes.h"
#include "runtime/core/application.h"
#include "runtime/core/heap.h"
#include "game/editor/ui_edit.h"
#include "runtime/core/paths.h"

namespace {
// Resident memory in MB, from the kernel's account of this process.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// --startup-report: one line when the intro first takes input, then the game ends.
void ReportStartup(std::chrono::steady_clock::time_point begin) {
    Combyx::GameScenes::SetIntroReadyCallback([begin] {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        std::printf("startup: intro-ready-ms=%.1f beyond-design-ms=%.1f rss-mb=%.1f\n", ms,
                    ms - Combyx::GameScenes::DESIGNED_STARTUP_SECONDS * 1000.0, ResidentMegabytes());
        std::fflush(stdout);
        rt::Application::Quit();
    });
}

// The program's run as the options ask for it; its exit status.
int Run(int argc, char** argv) {
    const auto begin = std::chrono::steady_clock::now();
    rt::Heap::ReturnLargeBlocksToTheSystem();
    const app::AppOptions options = app::ParseOptions(argc, argv);
    if (options.startupReport) ReportStartup(begin);
    rt::Paths::SetExecutablePath(argc > 0 ? argv[0] : "combyx");
    if (!options.dataDir.empty()) rt::Paths::SetPersistentDataFolder(options.dataDir);
    if (!options.levelExchange.empty()) Combyx::UIEdit::SetExchangeFolder(options.levelExchange);
    Kestu::Sys::SystemConfigure::ApplyCommandLine(options.debug, options.lang, options.country);
    if (!options.script.empty()) return app::RunScript(options);
    if (options.autoplay) return app::RunAutoplay(options);
    if (!options.tour.empty()) return app::RunTour(options);
    if (options.sandbox) return options.headless ? app::RunSandboxHeadless(options) : app::RunSandboxWindowed(options);
#ifdef __EMSCRIPTEN__
    if (!options.headless) return app::RunWeb(options);
#endif
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In a page, main's return value is lost once the run has slept: the status leaves by _Exit,
    // after the run has written what it keeps. Static destructors are skipped, as a page that
    // stays open would skip them.
    const int status = Run(argc, argv);
    std::fflush(nullptr);
    std::_Exit(status);
#else
    return Run(argc, argv);
#endif
}

#include "app/app_options.h"
#include "app/main_loop.h"
#include "app/sandbox_loop.h"
#include "framework/core/system_configure.h"
#include "game/editor/ui_edit.h"
#include "runtime/core/paths.h"

int main(int argc, char** argv) {
    const app::AppOptions options = app::ParseOptions(argc, argv);
    rt::Paths::SetExecutablePath(argc > 0 ? argv[0] : "combyx");
    if (!options.dataDir.empty()) rt::Paths::SetPersistentDataFolder(options.dataDir);
    if (!options.levelExchange.empty()) Combyx::UIEdit::SetExchangeFolder(options.levelExchange);
    Kestu::Sys::SystemConfigure::ApplyCommandLine(options.debug, options.lang, options.country);
    if (options.sandbox) return options.headless ? app::RunSandboxHeadless(options) : app::RunSandboxWindowed(options);
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
